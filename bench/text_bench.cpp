// find_text and replace_substring on a 1 MiB mixed GBK text, each against a
// plain std::string::find loop doing the same search or replacement without
// looking at characters. Prints the ratios at the end (goal: at most 1).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

#include "host/charset.hpp"
#include "host/text_functions.hpp"

namespace {

const Text kPhrase = "\xC0\xCF\xCA\xFD\xBE\xDD";  // a three-character phrase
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

void set_bytes(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(sample_text().size()));
}

void BM_replace_phrase(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(replace_substring(sample_text(), kPhrase, kPhraseBy, 1, -1, false));
    set_bytes(state);
}
void BM_replace_phrase_ignore_case(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(replace_substring(sample_text(), kPhrase, kPhraseBy, 1, -1, true));
    set_bytes(state);
}
void BM_std_replace_phrase(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(std_replace(sample_text(), kPhrase, kPhraseBy));
    set_bytes(state);
}
void BM_replace_word(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(replace_substring(sample_text(), kWord, kWordBy, 1, -1, false));
    set_bytes(state);
}
void BM_replace_word_ignore_case(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(replace_substring(sample_text(), kWord, kWordBy, 1, -1, true));
    set_bytes(state);
}
void BM_std_replace_word(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(std_replace(sample_text(), kWord, kWordBy));
    set_bytes(state);
}
void BM_std_replace_word_folded(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(std_replace_folded(sample_text(), kWord, kWordBy));
    set_bytes(state);
}
void BM_find_all_phrase(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(find_count(sample_text(), kPhrase, false));
    set_bytes(state);
}
void BM_std_find_all_phrase(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(std_count(sample_text(), kPhrase));
    set_bytes(state);
}
void BM_find_absent(benchmark::State& state)
{
    const Text absent = "</title>";
    for (auto _ : state)
        benchmark::DoNotOptimize(find_text(sample_text(), absent, std::nullopt, false));
    set_bytes(state);
}
void BM_std_find_absent(benchmark::State& state)
{
    const Text absent = "</title>";
    for (auto _ : state)
        benchmark::DoNotOptimize(sample_text().find(absent));
    set_bytes(state);
}
void BM_to_desktop_5MB(benchmark::State& state)
{
    Text big;
    for (int i = 0; i < 5; ++i)
        big += sample_text();
    for (auto _ : state)
        benchmark::DoNotOptimize(to_desktop(big));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(big.size()));
}

BENCHMARK(BM_replace_phrase);
BENCHMARK(BM_replace_phrase_ignore_case);
BENCHMARK(BM_std_replace_phrase);
BENCHMARK(BM_replace_word);
BENCHMARK(BM_replace_word_ignore_case);
BENCHMARK(BM_std_replace_word);
BENCHMARK(BM_std_replace_word_folded);
BENCHMARK(BM_find_all_phrase);
BENCHMARK(BM_std_find_all_phrase);
BENCHMARK(BM_find_absent);
BENCHMARK(BM_std_find_absent);
BENCHMARK(BM_to_desktop_5MB)->Unit(benchmark::kMillisecond);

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

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto ratio = [&](const char* ours, const char* plain, const char* label) {
        const auto a = reporter.times.find(ours);
        const auto b = reporter.times.find(plain);
        if (a != reporter.times.end() && b != reporter.times.end() && b->second > 0)
            std::printf("ratio %s = %.2f\n", label, a->second / b->second);
    };
    ratio("BM_replace_phrase", "BM_std_replace_phrase",
          "replace_substring/std::string::find (phrase, case-sensitive)");
    ratio("BM_replace_phrase_ignore_case", "BM_std_replace_phrase",
          "replace_substring/std::string::find (phrase, ignore case)");
    ratio("BM_replace_word", "BM_std_replace_word",
          "replace_substring/std::string::find (Latin word, case-sensitive)");
    ratio("BM_replace_word_ignore_case", "BM_std_replace_word_folded",
          "replace_substring/std::string::find on a folded copy (Latin word, ignore case)");
    ratio("BM_find_all_phrase", "BM_std_find_all_phrase",
          "find_text/std::string::find (every occurrence)");
    ratio("BM_find_absent", "BM_std_find_absent", "find_text/std::string::find (absent)");
    return 0;
}
