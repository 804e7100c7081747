#include "app/qt_program.hpp"

#include <QApplication>
#include <unistd.h>

#include "app/handlers.hpp"
#include "app/lifecycle.hpp"
#include "window/qt_main_window.hpp"

Program::Program(Text program_directory, HostFactory make_host)
    : directory_(std::move(program_directory)), make_host_(std::move(make_host))
{
    if (!make_host_)
        make_host_ = [](MainWindow& window, const Text& directory) {
            return std::make_unique<QtHost>(window, directory);
        };
    register_reply_handlers(handlers_);
    register_link_handlers(handlers_);
    register_journal_handlers(handlers_);
}

Program::~Program()
{
    // The window goes first: it refers to the host.
    window_.reset();
    host_.reset();
}

void Program::start()
{
    window_ = std::make_unique<MainWindow>(handlers_);
    host_ = make_host_(*window_, directory_);
    window_->bind(*host_);
    window_->set_destroying_handler(OnWindowDestroying);
    OnWindowCreated(*host_);
    window_->show_centred();
}

void prepare_application()
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QT_WIDGETS_RHI", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

int run_program(const Text& program_directory)
{
    Program program(program_directory);
    program.start();
    QApplication::exec();
    return 0;
}
