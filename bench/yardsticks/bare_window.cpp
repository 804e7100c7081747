// Yardstick (a): a truly bare Qt window of the program's size. It links Qt
// Widgets only and sets nothing up: no web engine, no GL, no style of its own.
// It shares no application set-up with the program on purpose: the program's
// set-up (web engine sandbox, GPU composition) is part of what is measured
// against it.
#include <QApplication>
#include <QWidget>

#include "yardsticks/client_size.hpp"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare Qt window"));
    window.setFixedSize(kClientWidth, kClientHeight);
    window.show();
    return QApplication::exec();
}
