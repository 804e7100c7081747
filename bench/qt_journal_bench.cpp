// The journal assistant on a 5 MB text in the real window: paste from the
// clipboard, replace with three phrase pairs and the footer, copy back. Each
// press is timed from the click until the window has handled every event it
// caused (the box repainted). The goal: well under a second per press.
//
// Needs an X display.
#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <unistd.h>

#include "app/handlers.hpp"
#include "app/qt_program.hpp"
#include "host/charset.hpp"
#include "host/qt_desktop_text.hpp"
#include "host/qt_host.hpp"
#include "window/qt_main_window.hpp"

namespace {

struct Window {
    HandlerRegistry handlers;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<QtHost> host;
};

std::unique_ptr<Window> the_window;

Window& shown_window()
{
    if (!the_window) {
        the_window = std::make_unique<Window>();
        Window& w = *the_window;
        register_journal_handlers(w.handlers);
        w.window = std::make_unique<MainWindow>(w.handlers);
        w.host = std::make_unique<QtHost>(*w.window, Text("/tmp"));
        w.window->bind(*w.host);
        w.window->show_centred();
        w.host->set_content("老数据1", gbk("微商"));
        w.host->set_content("新数据1", gbk("小店"));
        w.host->set_content("老数据2", "QQ");
        w.host->set_content("新数据2", gbk("微信"));
        w.host->set_content("老数据3", gbk("不存在的词"));
        w.host->set_content("我的版权", gbk("\r\n——我的小店"));
        QApplication::processEvents();
    }
    return *the_window;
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

void click(const char* name)
{
    QWidget* button = shown_window().window->control(name);
    const QPointF at(button->width() / 2.0, button->height() / 2.0);
    const QPointF global = button->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    QApplication::sendEvent(button, &release);
}

void timed_press(benchmark::State& state, const char* button, const std::function<void()>& before)
{
    for (auto _ : state) {
        before();
        const auto begin = std::chrono::steady_clock::now();
        click(button);
        QApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    }
}

void BM_Paste5MB(benchmark::State& state)
{
    static const QString text = journal_text();
    shown_window();
    timed_press(state, "粘贴", [] { QGuiApplication::clipboard()->setText(text); });
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}
BENCHMARK(BM_Paste5MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Replace5MB(benchmark::State& state)
{
    static const Text text = from_desktop_text(journal_text());
    Window& w = shown_window();
    timed_press(state, "替换", [&] { w.host->set_content("编辑框0", text); });
    state.SetBytesProcessed(state.iterations() * static_cast<long long>(text.size()));
}
BENCHMARK(BM_Replace5MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_Copy5MB(benchmark::State& state)
{
    static const Text text = from_desktop_text(journal_text());
    Window& w = shown_window();
    w.host->set_content("编辑框0", text);
    timed_press(state, "复制", [] {});
}
BENCHMARK(BM_Copy5MB)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    prepare_application();
    int qt_argc = 1;
    char name[] = "qt_journal_bench";
    char* qt_argv[] = {name, nullptr};
    QApplication application(qt_argc, qt_argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (the_window) {
        the_window->window.reset();  // the window refers to the host
        the_window.reset();
    }
    return 0;
}
