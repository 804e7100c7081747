#pragma once
// The real main window for benchmarks that need a display: built once, with
// only the handlers a benchmark names, a real host and nothing fetched at
// start; clicks are sent as real mouse events.
#include <QWidget>
#include <functional>

#include "platform/qt_host.hpp"
#include "window/handler_registry.hpp"
#include "platform/qt_main_window.hpp"

struct BenchWindow {
    MainWindow& window;
    QtHost& host;
};

// Built and shown on first use with the handlers `register_handlers` adds.
BenchWindow& bench_window(const std::function<void(HandlerRegistry&)>& register_handlers);

// A left click in the middle of the widget, handled before this returns.
void click(QWidget* widget);

// The main of such a benchmark: a QApplication set up as the program sets
// it up, the benchmarks, then the window released before the application.
int run_qt_benchmarks(int argc, char** argv);
