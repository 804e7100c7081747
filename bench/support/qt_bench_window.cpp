#include "support/qt_bench_window.hpp"

#include <QApplication>
#include <QMouseEvent>
#include <benchmark/benchmark.h>
#include <memory>

#include "platform/qt_program.hpp"

namespace {

struct Built {
    HandlerRegistry handlers;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<QtHost> host;
    std::unique_ptr<BenchWindow> view;
};

std::unique_ptr<Built> the_window;

}  // namespace

BenchWindow& bench_window(const std::function<void(HandlerRegistry&)>& register_handlers)
{
    if (!the_window) {
        the_window = std::make_unique<Built>();
        Built& w = *the_window;
        register_handlers(w.handlers);
        w.window = std::make_unique<MainWindow>(w.handlers);
        w.host = std::make_unique<QtHost>(*w.window, Text("/tmp"));
        w.window->bind(*w.host);
        w.window->show_centred();
        w.view = std::make_unique<BenchWindow>(BenchWindow{*w.window, *w.host});
        QApplication::processEvents();
    }
    return *the_window->view;
}

void click(QWidget* widget)
{
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

int run_qt_benchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    prepare_application();
    int qt_argc = 1;
    char* qt_argv[] = {argv[0], nullptr};
    QApplication application(qt_argc, qt_argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (the_window) {
        the_window->view.reset();
        the_window->window.reset();  // the window refers to the host
        the_window.reset();
    }
    return 0;
}
