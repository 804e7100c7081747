#include "platform/qt_program.hpp"

#include <QApplication>
#include <unistd.h>

#include "app/feature_handlers.hpp"
#include "app/lifecycle.hpp"
#include "host/charset.hpp"
#include "places/maker_places.hpp"
#include "platform/qt_main_window.hpp"
#include "platform/qt_reply_library.hpp"
#include "platform/qt_translations.hpp"
#include "window/control_table.hpp"

Program::Program(Text program_directory, HostFactory make_host)
    : directory_(std::move(program_directory)), make_host_(std::move(make_host))
{
    if (!make_host_)
        make_host_ = [](MainWindow& window, const Text& directory) {
            return std::make_unique<QtHost>(window, directory);
        };
    register_feature_handlers(handlers_);
}

void Program::start()
{
    install_chinese_translations();
    window_ = std::make_unique<MainWindow>();
    host_ = make_host_(*window_, directory_);
    QObject::connect(window_.get(), &MainWindow::control_activated,
                     [this](const std::string& name) { activate(name); });
    QObject::connect(window_.get(), &MainWindow::closing, [this] { OnWindowDestroying(*host_); });
    reply_library_ = new ReplyLibraryUi(*window_, *host_);
    OnWindowCreated(*host_);
    window_->show_centred();
}

void Program::activate(const std::string& name)
{
    const window::ControlEntry* entry = window::find_control(name);
    if (entry && entry->kind == window::Kind::Hyperlink && !entry->address.empty())
        host_->open_url(gbk(entry->address));
    if (const Handler* handler = handlers_.find(name))
        (*handler)(*host_);
}

void prepare_application()
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The desktop (a Wayland compositor in particular) matches the window to
    // the program's desktop entry and icon by this name.
    QGuiApplication::setDesktopFileName(QString::fromUtf8(maker::kProgramId.data(),
                                                          static_cast<qsizetype>(maker::kProgramId.size())));
}

int run_program(const Text& program_directory)
{
    Program program(program_directory);
    program.start();
    QApplication::exec();
    return 0;
}
