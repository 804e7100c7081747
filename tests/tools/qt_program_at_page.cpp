// The program as shipped, in a folder and with a release page the test
// names, for tests of how it ends: the real host ends it (with _Exit on a
// download), the event loop ends when the window closes.
//
// qt_program_at_page FOLDER RELEASE_URL yes|no CODE [CLOSE_AFTER_MS]
//
// The fetch starts on a line on the standard input (or its end), through the
// fetch helper as the program's own, and ends with the end of the input, so
// the test decides when the answer comes, or that it never comes. Once the
// window is shown, CODE is typed into 优惠代码. Each message box is answered
// as told, after a line "box <text>" and "window shown" or "window hidden" on
// the standard output. With CLOSE_AFTER_MS the window is closed that long
// after it was shown.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <string>

#include "host/charset.hpp"
#include "host/program_output.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_main_window.hpp"
#include "platform/qt_program.hpp"
#include "window/control_names.hpp"
#include "test_places.hpp"

namespace {

void answer_box(Program& program, QMessageBox::StandardButton answer)
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    std::printf("box %s\nwindow %s\n", box->text().toUtf8().constData(),
                program.window().isVisible() ? "shown" : "hidden");
    std::fflush(stdout);
    box->button(answer)->click();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 5)
        return 2;
    const std::string release_page = argv[2];
    const auto answer = std::string(argv[3]) == "yes" ? QMessageBox::Yes : QMessageBox::No;
    const Text code = argv[4];
    const int close_after_ms = argc > 5 ? std::stoi(argv[5]) : -1;

    prepare_application();
    int qt_argc = 1;
    QApplication application(qt_argc, argv);
    Program program(argv[1], {}, [release_page](const Text&, const std::stop_token& stop) {
        std::string line;
        std::getline(std::cin, line);
        Bytes body = program_output(TOOLBOX_FETCH, {release_page}, stop);
        while (std::getline(std::cin, line)) {
        }
        return body;
    });

    QTimer boxes;
    QObject::connect(&boxes, &QTimer::timeout, [&] { answer_box(program, answer); });
    boxes.start(20);
    program.start();
    program.host().set_content(control::优惠代码, code);
    std::printf("window shown\n");
    std::fflush(stdout);
    if (close_after_ms >= 0)
        QTimer::singleShot(close_after_ms, &program.window(), [&] { program.window().close(); });
    QApplication::exec();
    return 0;
}
