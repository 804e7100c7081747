// find_text and replace_substring on a 1 MiB mixed GBK text, each against a
// plain std::string::find loop doing the same search or replacement without
// looking at characters: one table of pairs. Prints the ratios at the end
// (goal: at most 1). The text's way to the desktop is timed by journal_bench.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "host/text_functions.hpp"

namespace {

const Text kPhrase = "\xC0\xCF\xCA\xFD\xBE\xDD"; // a three-character phrase
const Text kPhraseBy = "\xD0\xC2\xCA\xFD\xBE\xDD\xA3\xA1";
const Text kWord = "Talvano";
const Text kWordBy = "Shop";

// About 70 % double-byte characters, the rest ASCII words, blanks and CR LF,
// with the phrase and the word (in mixed capitals) every kilobyte or so.
const Text& sample_text()
{
    static const Text text = [] {
        std::mt19937 random(2024);
        Text t;
        t.reserve((1 << 20) + 64);
        const char* words[] = {"the ", "Price ", "123 ", "QQ ", "ok", ", ", "\r\n"};
        const char* spellings[] = {"Talvano", "talvano", "TALVANO", "TalVano"};
        while (t.size() < (1u << 20)) {
            const unsigned r = random() % 1000;
            if (r < 3)
                t += kPhrase;
            else if (r < 6)
                t += spellings[random() % 4];
            else if (r < 700) {
                t += static_cast<char>(0xB0 + random() % 0x48);
                t += static_cast<char>(0xA1 + random() % 0x5E);
            } else
                t += words[random() % 7];
        }
        t.resize(1 << 20);
        return t;
    }();
    return text;
}

Text std_replace(const Text& text, const Text& what, const Text& by)
{
    Text out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(what, from)) != Text::npos; from = at + what.size()) {
        out.append(text, from, at - from);
        out += by;
    }
    out.append(text, from, Text::npos);
    return out;
}

// The plain way to replace without regard to case: search a folded copy.
Text std_replace_folded(const Text& text, const Text& what, const Text& by)
{
    auto fold = [](Text t) {
        for (char& c : t)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c + 32);
        return t;
    };
    const Text folded = fold(text);
    const Text folded_what = fold(what);
    Text out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t at; (at = folded.find(folded_what, from)) != Text::npos;
         from = at + what.size()) {
        out.append(text, from, at - from);
        out += by;
    }
    out.append(text, from, Text::npos);
    return out;
}

int std_count(const Text& text, const Text& what)
{
    int n = 0;
    for (std::size_t at = 0; (at = text.find(what, at)) != Text::npos; at += what.size())
        ++n;
    return n;
}

int find_count(const Text& text, const Text& what, bool ignore_case)
{
    int n = 0;
    for (int at = 1; (at = find_text(text, what, at, ignore_case)) > 0; at += text_len(what))
        ++n;
    return n;
}

// One pair of the table: the program's text function and the plain
// std::string way of doing the same, each run as a benchmark of its own.
struct Pair {
    const char* name;  // the pair's benchmarks are BM_<name> and BM_std_<name>
    const char* label; // what the ratio line says
    std::function<void()> ours;
    std::function<void()> plain;
};

const Text kAbsent = "</title>";

const std::vector<Pair>& pairs()
{
    const Text& t = sample_text();
    static const std::vector<Pair> table{
        {"replace_phrase", "replace_substring/std::string::find (phrase, case-sensitive)",
         [&] { benchmark::DoNotOptimize(replace_substring(t, kPhrase, kPhraseBy, 1, -1, false)); },
         [&] { benchmark::DoNotOptimize(std_replace(t, kPhrase, kPhraseBy)); }},
        {"replace_phrase_ignore_case", "replace_substring/std::string::find (phrase, ignore case)",
         [&] { benchmark::DoNotOptimize(replace_substring(t, kPhrase, kPhraseBy, 1, -1, true)); },
         [&] { benchmark::DoNotOptimize(std_replace(t, kPhrase, kPhraseBy)); }},
        {"replace_word", "replace_substring/std::string::find (Latin word, case-sensitive)",
         [&] { benchmark::DoNotOptimize(replace_substring(t, kWord, kWordBy, 1, -1, false)); },
         [&] { benchmark::DoNotOptimize(std_replace(t, kWord, kWordBy)); }},
        {"replace_word_ignore_case",
         "replace_substring/std::string::find on a folded copy (Latin word, ignore case)",
         [&] { benchmark::DoNotOptimize(replace_substring(t, kWord, kWordBy, 1, -1, true)); },
         [&] { benchmark::DoNotOptimize(std_replace_folded(t, kWord, kWordBy)); }},
        {"find_all_phrase", "find_text/std::string::find (every occurrence)",
         [&] { benchmark::DoNotOptimize(find_count(t, kPhrase, false)); },
         [&] { benchmark::DoNotOptimize(std_count(t, kPhrase)); }},
        {"find_absent", "find_text/std::string::find (absent)",
         [&] { benchmark::DoNotOptimize(find_text(t, kAbsent, std::nullopt, false)); },
         [&] { benchmark::DoNotOptimize(t.find(kAbsent)); }},
    };
    return table;
}

void register_pairs()
{
    for (const Pair& pair : pairs()) {
        const std::pair<std::string, const std::function<void()>*> runs[] = {
            {std::string("BM_") + pair.name, &pair.ours},
            {std::string("BM_std_") + pair.name, &pair.plain},
        };
        for (const auto& [name, body] : runs)
            benchmark::RegisterBenchmark(name.c_str(), [body = body](benchmark::State& state) {
                for (auto _ : state)
                    (*body)();
                state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                                        static_cast<std::int64_t>(sample_text().size()));
            });
    }
}

// Keeps each run's time per iteration so the ratios can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    register_pairs();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    for (const Pair& pair : pairs()) {
        const auto ours = reporter.times.find(std::string("BM_") + pair.name);
        const auto plain = reporter.times.find(std::string("BM_std_") + pair.name);
        if (ours != reporter.times.end() && plain != reporter.times.end() && plain->second > 0)
            std::printf("ratio %s = %.2f\n", pair.label, ours->second / plain->second);
    }
    return 0;
}
