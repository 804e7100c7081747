// The yardstick for the program's start: a bare Qt Widgets window of the same
// size and caption, started the same way (no command line, sandbox settings
// as the program's), with nothing on it.
#include <QApplication>
#include <QWidget>

#include "platform/qt_program.hpp"

int main()
{
    prepare_application();
    static char name[] = "bare_window";
    static char* argv[] = {name, nullptr};
    int argc = 1;
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Talvano bare window"));
    window.setFixedSize(744, 471);
    window.show();
    return QApplication::exec();
}
