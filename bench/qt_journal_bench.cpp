// The journal assistant on a 5 MB text in the real window: paste from the
// clipboard, replace with three phrase pairs and the footer, copy back. Each
// press is timed from the click until the window has handled every event it
// caused (the box repainted). The goal: well under a second per press.
//
// Needs an X display.
#include <QApplication>
#include <QClipboard>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

#include "journal/journal.hpp"
#include "host/charset.hpp"
#include "platform/qt_desktop_text.hpp"
#include "support/qt_bench_window.hpp"
#include "window/control_names.hpp"

namespace {

BenchWindow& shown_window()
{
    static BenchWindow& w = [] () -> BenchWindow& {
        BenchWindow& built = bench_window(register_journal_handlers);
        built.host.set_content(control::老数据1, gbk("微商"));
        built.host.set_content(control::新数据1, gbk("小店"));
        built.host.set_content(control::老数据2, "QQ");
        built.host.set_content(control::新数据2, gbk("微信"));
        built.host.set_content(control::老数据3, gbk("不存在的词"));
        built.host.set_content(control::我的版权, gbk("\r\n——我的小店"));
        QApplication::processEvents();
        return built;
    }();
    return w;
}

// About 5 MB of journal text: Chinese lines with the phrases here and there.
QString journal_text()
{
    const QString line = QStringLiteral("今天又有三位朋友在微商群里下单了，加QQ问价格的请稍等，马上回复！Thanks\n");
    QString text;
    while (text.toUtf8().size() < 5'000'000)
        text += line.repeated(1000);
    return text;
}

void timed_press(benchmark::State& state, const char* button, const std::function<void()>& before)
{
    for (auto _ : state) {
        before();
        const auto begin = std::chrono::steady_clock::now();
        click(shown_window().window.control(button));
        QApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
}

void BM_Paste5MB(benchmark::State& state)
{
    static const QString text = journal_text();
    shown_window();
    timed_press(state, control::粘贴, [] { QGuiApplication::clipboard()->setText(text); });
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}
BENCHMARK(BM_Paste5MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Replace5MB(benchmark::State& state)
{
    static const Text text = from_desktop_text(journal_text());
    BenchWindow& w = shown_window();
    timed_press(state, control::替换, [&] { w.host.set_content(control::编辑框0, text); });
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(text.size()));
}
BENCHMARK(BM_Replace5MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Copy5MB(benchmark::State& state)
{
    static const Text text = from_desktop_text(journal_text());
    BenchWindow& w = shown_window();
    w.host.set_content(control::编辑框0, text);
    timed_press(state, control::复制, [] {});
}
BENCHMARK(BM_Copy5MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    return run_qt_benchmarks(argc, argv);
}
