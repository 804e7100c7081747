#include "probe/figures.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

Spread spread(std::vector<double> values)
{
    std::erase_if(values, [](double v) { return std::isnan(v); });
    Spread s;
    s.count = static_cast<int>(values.size());
    if (values.empty())
        return s;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.min = values.front();
    s.max = values.back();
    return s;
}

std::string format_spread(const Spread& s, int decimals, const char* unit)
{
    if (s.count == 0)
        return "no value";
    char text[96];
    std::snprintf(text, sizeof text, "%.*f%s (%.*f–%.*f)", decimals, s.median, unit, decimals,
                  s.min, decimals, s.max);
    return text;
}

namespace {

void print_ratios(const std::vector<Series>& series)
{
    const Series& first = series.front();
    for (std::size_t i = 1; i < series.size(); ++i) {
        std::vector<double> ratios;
        for (std::size_t r = 0; r < first.values.size() && r < series[i].values.size(); ++r)
            ratios.push_back(first.values[r] / series[i].values[r]);
        const std::string label = first.label + " / " + series[i].label;
        std::printf("  %-36s %s\n", label.c_str(), format_spread(spread(ratios), 2, "×").c_str());
    }
}

} // namespace

void print_measure(const std::string& title, const std::vector<Series>& series, int decimals,
                   bool with_ratios)
{
    std::printf("%s\n", title.c_str());
    for (const Series& s : series)
        std::printf("  %-36s %s\n", s.label.c_str(),
                    format_spread(spread(s.values), decimals).c_str());
    if (with_ratios && !series.empty())
        print_ratios(series);
    std::printf("\n");
}

std::string load_average()
{
    std::ifstream file("/proc/loadavg");
    std::string one;
    std::string five;
    std::string fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}
