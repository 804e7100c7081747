#pragma once
// Medians with their spread, and the ratios of a program to its yardsticks
// from paired rounds, printed as one block per measure.
#include <string>
#include <vector>

// What one program gave in each round; NaN where a round gave nothing.
struct Series {
    std::string label;
    std::vector<double> values;
};

struct Spread {
    double median = 0;
    double min = 0;
    double max = 0;
    int count = 0; // values that were not NaN
};

Spread spread(std::vector<double> values);

// "median (min–max)" with the given decimals, the unit after the median.
std::string format_spread(const Spread& s, int decimals, const char* unit = "");

// Prints the measure's title and one line per series; then, when
// `with_ratios`, the first series against each other one: the median and
// range of the per-round ratios first[i] / other[i].
void print_measure(const std::string& title, const std::vector<Series>& series, int decimals,
                   bool with_ratios);

// The three load averages of /proc/loadavg: how busy the machine was.
std::string load_average();
