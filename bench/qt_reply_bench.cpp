// A reply button clicked in the real window: the time from the mouse click
// to the reply being on the clipboard, over many clicks, as a median. The
// goal is a click that feels instant: under one frame of 16 ms.
//
// Needs an X display. The window and its host are built directly (the reply
// handlers only), so nothing is fetched at start.
#include <QApplication>
#include <QClipboard>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "library/reply_handlers.hpp"
#include "host/charset.hpp"
#include "platform/qt_desktop_text.hpp"
#include "replies/reply_texts.hpp"
#include "support/qt_bench_window.hpp"
#include "window/control_names.hpp"

namespace {

constexpr double kGoalMs = 16.0;

struct Press {
    QWidget* button;
    QString copied;  // what the clipboard holds afterwards, as the desktop sees it
};

BenchWindow& shown_window()
{
    static BenchWindow& w = [] () -> BenchWindow& {
        BenchWindow& built = bench_window(register_reply_handlers);
        built.window.select_page_of(control::销售话术);
        QApplication::processEvents();
        return built;
    }();
    return w;
}

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0.0 : samples[samples.size() / 2];
}

void run_clicks(benchmark::State& state, const std::vector<Press>& presses)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    std::vector<double> samples;
    std::size_t next = 0;
    for (auto _ : state) {
        const Press& p = presses[next++ % presses.size()];
        // Someone else's text first, so every press really changes the clipboard.
        clipboard->setText(QStringLiteral("-"));
        const auto begin = std::chrono::steady_clock::now();
        click(p.button);
        const bool copied = clipboard->text() == p.copied;
        const auto end = std::chrono::steady_clock::now();
        if (!copied) {
            state.SkipWithError("the clipboard does not hold the reply");
            break;
        }
        const double seconds = std::chrono::duration<double>(end - begin).count();
        state.SetIterationTime(seconds);
        samples.push_back(seconds * 1000.0);
        // Let the window repaint between clicks, as it would between a user's.
        QApplication::processEvents();
    }
    const double m = median(samples);
    state.counters["median_ms"] = m;
    state.counters["goal_ratio"] = m / kGoalMs;  // below 1 meets the goal
}

std::vector<Press> presses_for(std::string_view only = {})
{
    BenchWindow& w = shown_window();
    std::vector<Press> presses;
    for (std::span<const ReplyEntry> set : reply_sets())
        for (const ReplyEntry& e : set) {
            if (e.action == TextAction::Notice || (!only.empty() && e.control != only))
                continue;
            const auto copied = e.action == TextAction::NoticeThenCopy ? e.copied : e.text;
            presses.push_back({w.window.control(e.control), to_desktop_text(gbk(copied))});
        }
    return presses;
}

void BM_ClickEveryReplyToClipboard(benchmark::State& state)
{
    run_clicks(state, presses_for());
}
BENCHMARK(BM_ClickEveryReplyToClipboard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(660);

// The longest text: the slimming flow guide.
void BM_ClickLongestReplyToClipboard(benchmark::State& state)
{
    run_clicks(state, presses_for(control::按钮3导航));
}
BENCHMARK(BM_ClickLongestReplyToClipboard)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

int main(int argc, char** argv)
{
    return run_qt_benchmarks(argc, argv);
}
