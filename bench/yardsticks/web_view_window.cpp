// Yardstick (c): a bare window holding one web view that shows a one-line
// page, set up the way the web engine documents it (shared GL contexts), and
// nothing else: what the web engine alone costs.
#include <QApplication>
#include <QWebEngineView>
#include <QWidget>
#include <unistd.h>

#include "yardsticks/client_size.hpp"

int main(int argc, char** argv)
{
    // The engine cannot use its sandbox as root, as in the program.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare window with one web view"));
    window.setFixedSize(kClientWidth, kClientHeight);
    auto* view = new QWebEngineView(&window);
    view->setGeometry(0, 0, kClientWidth, kClientHeight);
    view->setHtml(QStringLiteral("<p>web view</p>"));
    window.show();
    return QApplication::exec();
}
