// The journal assistant on a 5 MB text: one press of "replace" through the
// recording host, the clipboard crossing of a paste (UTF-8 in, invalid bytes
// included), against a plain std::string::find replacement loop doing the
// same three replacements.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "host/charset.hpp"
#include "journal/journal.hpp"
#include "journal/journal_phrases.hpp"
#include "support/recording_host.hpp"
#include "window/control_names.hpp"

namespace {

constexpr std::size_t kTextBytes = 5u << 20;

// A journal-like text: Chinese lines with Latin words, the phrases to be
// replaced scattered through it, CR LF line breaks.
const std::string& journal_utf8()
{
    static const std::string text = [] {
        const std::string lines[] = {
            "今天又瘦了两斤，加我微信 weixin123 了解减肥贴，QQ 80001 也可以。\r\n",
            "Talvano 的产品真的好用，姐妹们都说效果明显！\r\n",
            "一个疗程三十天，坚持用就会看到变化，WEIXIN123 随时咨询。\r\n",
            "plain ascii line with nothing to replace at all, just filler text\r\n",
        };
        std::string out;
        out.reserve(kTextBytes + 256);
        for (std::size_t i = 0; out.size() < kTextBytes; ++i)
            out += lines[i % 4];
        return out;
    }();
    return text;
}

const Text& journal_gbk()
{
    static const Text text = gbk(journal_utf8());
    return text;
}

struct Pair {
    const char* old_phrase;
    const char* new_phrase;
};
constexpr Pair kPairs[] = {{"weixin123", "vx888"}, {"QQ 80001", "QQ 90002"}, {"减肥贴", "瘦身贴"}};

RecordingHost prepared_host()
{
    RecordingHost host;
    for (std::size_t i = 0; i < journal::kPhrasePairs.size(); ++i) {
        host.control(journal::kPhrasePairs[i].old_box).content = gbk(kPairs[i].old_phrase);
        host.control(journal::kPhrasePairs[i].new_box).content = gbk(kPairs[i].new_phrase);
    }
    host.control(control::我的版权).content = gbk("\r\n——小美的微商小店");
    return host;
}

void BM_ReplacePress5MB(benchmark::State& state)
{
    RecordingHost host = prepared_host();
    while (state.KeepRunning()) {
        state.PauseTiming();
        host.control(control::编辑框0).content = journal_gbk();
        host.calls.clear();
        state.ResumeTiming();
        journal::replace_phrases(host);
        benchmark::DoNotOptimize(host.control(control::编辑框0).content.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(journal_gbk().size()));
}

// The same three case-sensitive replacements (at most 200 each) with a plain
// std::string::find loop: the floor for one press.
std::string find_replace(const std::string& text, const std::string& what, const std::string& with)
{
    std::string out;
    out.reserve(text.size() + 200 * with.size());
    std::size_t from = 0;
    for (int n = 0; n < 200; ++n) {
        std::size_t at = text.find(what, from);
        if (at == std::string::npos)
            break;
        out.append(text, from, at - from);
        out += with;
        from = at + what.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

void BM_PlainFindReplace5MB(benchmark::State& state)
{
    Text olds[3], news[3];
    for (int i = 0; i < 3; ++i) {
        olds[i] = gbk(kPairs[i].old_phrase);
        news[i] = gbk(kPairs[i].new_phrase);
    }
    while (state.KeepRunning()) {
        Text text = journal_gbk();
        for (int i = 0; i < 3; ++i)
            text = find_replace(text, olds[i], news[i]);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(journal_gbk().size()));
}

// The clipboard's UTF-8 turned into a program text, as a paste does.
void BM_PasteCrossing5MB(benchmark::State& state)
{
    std::string clipboard = journal_utf8();
    // A few bytes that are not UTF-8, as another program may leave them.
    for (std::size_t at = 1000; at < clipboard.size(); at += 1 << 20)
        clipboard[at] = static_cast<char>(0xFF);
    RecordingHost host;
    while (state.KeepRunning()) {
        host.clipboard = from_desktop(clipboard);
        journal::paste_text(host);
        benchmark::DoNotOptimize(host.control(control::编辑框0).content.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(clipboard.size()));
}

// The box's text going back to the desktop, as a copy does.
void BM_CopyCrossing5MB(benchmark::State& state)
{
    while (state.KeepRunning()) {
        std::string out = to_desktop(journal_gbk());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(journal_gbk().size()));
}

BENCHMARK(BM_ReplacePress5MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFindReplace5MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PasteCrossing5MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyCrossing5MB)->Unit(benchmark::kMillisecond);

// Prints the time of one press against the plain loop after the runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const double ms = run.GetAdjustedRealTime();
            if (run.benchmark_name() == "BM_ReplacePress5MB")
                press_ms_ = ms;
            if (run.benchmark_name() == "BM_PlainFindReplace5MB")
                plain_ms_ = ms;
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        if (press_ms_ > 0 && plain_ms_ > 0)
            std::printf(
                "ratio replace press/std::string::find loop = %.2f (press %.1f ms on %zu bytes)\n",
                press_ms_ / plain_ms_, press_ms_, journal_gbk().size());
    }

private:
    double press_ms_ = 0;
    double plain_ms_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
