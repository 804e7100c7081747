#include "platform/qt_program.hpp"

#include <QApplication>
#include <QTimer>
#include <chrono>
#include <unistd.h>

#include "app/feature_handlers.hpp"
#include "app/lifecycle.hpp"
#include "host/charset.hpp"
#include "places/maker_places.hpp"
#include "host/program_output.hpp"
#include "links/open_address.hpp"
#include "update/checks_for_updates.hpp"
#include "update/update_texts.hpp"
#include "platform/qt_accessibility.hpp"
#include "platform/qt_background.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_end_request.hpp"
#include "platform/qt_main_window.hpp"
#include "platform/qt_material_window.hpp"
#include "platform/qt_reply_library.hpp"
#include "platform/qt_team_fetching.hpp"
#include "platform/qt_translations.hpp"
#include "window/control_table.hpp"

Program::Program(Text program_directory, HostFactory make_host, PageFetch fetch_release_page)
    : directory_(std::move(program_directory)), make_host_(std::move(make_host)),
      fetch_release_page_(std::move(fetch_release_page))
{
    if (!make_host_)
        make_host_ = [](MainWindow& window, const Text& directory) {
            return std::make_unique<QtHost>(window, directory);
        };
    if (!fetch_release_page_)
        fetch_release_page_ = [helper = directory_ + "/" + kFetchProgram](
                                  const Text& address, const std::stop_token& stop) {
            return program_output(helper, {address}, stop);
        };
    register_feature_handlers(handlers_, library_, material_opener_);
}

Program::~Program()
{
    // A late answer finds nothing to go to.
    release_fetch_.reset();
}

void Program::start(bool show_window)
{
    install_chinese_translations();
    install_accessibility();
    const auto started = std::chrono::steady_clock::now();
    if (checks_for_updates(directory_))
        release_fetch_ =
            std::make_unique<ReleaseFetch>(gbk(update::kReleasePage), fetch_release_page_);
    window_ = std::make_unique<MainWindow>();
    host_ = make_host_(*window_, directory_);
    QObject::connect(window_.get(), &MainWindow::control_activated,
                     [this](const std::string& name) { activate(name); });
    QObject::connect(window_.get(), &MainWindow::closing, [this] { on_closing(); });

    // Waiting is bounded: a slow server only moves the offer after the window.
    const std::optional<ReleaseNews> news =
        release_fetch_ ? release_fetch_->wait_until(started + kUpdateAnswerWait) : std::nullopt;
    team_fetching_ = std::make_unique<TeamFetching>(*host_, directory_ + "/" + kFetchProgram);
    reply_library_ = new ReplyLibraryUi(*window_, *host_, library_, *team_fetching_);
    // A new pack, its pictures, a new team or one forgotten: the teams' groups
    // and posts are shown anew.
    QObject::connect(team_fetching_.get(), &TeamFetching::packs_changed, window_.get(), [this] {
        reply_library_->show_team_groups();
        if (material_window_)
            material_window_->show_team_posts();
    });
    material_opener_.set([this] { material_window().open_material(); });
    // A large library is read on a thread of its own while the window
    // answers; a reply press made meanwhile waits for it.
    library_.read_in_background([window = window_.get()](auto read, auto take) {
        run_in_background<library::LibraryReading>(window, std::move(read), std::move(take));
    });
    OnWindowCreated(*host_, news);
    if (show_window)
        window_->show_centred();
    // Read once the window is up, so that the first press finds it ready.
    QTimer::singleShot(0, window_.get(), [this] {
        library_.when_current(*host_, [] {});
        reply_library_->show_team_groups();
    });
    // The teams' packs are fetched off the window's thread once it is up.
    QTimer::singleShot(0, team_fetching_.get(), [this] { team_fetching_->start(); });
    if (news || !release_fetch_)
        return;
    // The answer comes on the fetching thread and is handed to this thread's
    // event loop through the window. The window outlives the fetch's
    // cancelling (on closing and in the destructor), so it is there whenever
    // this runs, and an answer still queued is dropped with it.
    release_fetch_->when_ready([window = window_.get(), this](const ReleaseNews& late) {
        QMetaObject::invokeMethod(
            window, [this, late] { on_late_news(late); }, Qt::QueuedConnection);
    });
}

MaterialWindow& Program::material_window()
{
    if (!material_window_)
        material_window_ = new MaterialWindow(window_.get(), *host_);
    return *material_window_;
}

void Program::on_late_news(const ReleaseNews& news)
{
    if (!closed_)
        offer_late_update(*host_, news);
}

void Program::on_closing()
{
    closed_ = true;
    if (release_fetch_)
        release_fetch_->cancel();
    OnWindowDestroying(*host_);
}

void Program::end()
{
    if (!closed_)
        window_->close();
    QCoreApplication::quit();
}

void Program::save_before_session_ends()
{
    if (!closed_)
        OnWindowDestroying(*host_);
}

void Program::activate(const std::string& name)
{
    const window::ControlEntry* entry = window::find_control(name);
    if (entry && entry->kind == window::Kind::Hyperlink && !entry->address.empty())
        open_address(*host_, gbk(entry->address));
    if (const Handler* handler = handlers_.find(name))
        (*handler)(*host_);
}

void prepare_application()
{
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The desktop (a Wayland compositor in particular) matches the window to
    // the program's desktop entry and icon by this name.
    QGuiApplication::setDesktopFileName(ui_text(maker::kProgramId));
}

int run_program(const Text& program_directory, bool show_window,
                const std::function<void(Program&)>& started)
{
    Program program(program_directory);
    // Logout and shutdown lose nothing typed: the session manager's request
    // saves what closing saves (the session may still go on), and a request to
    // end closes the window as its close box does.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp,
                     [&program](QSessionManager&) { program.save_before_session_ends(); });
    on_end_request(*qApp, [&program] { program.end(); });
    program.start(show_window);
    if (started)
        started(program);
    QApplication::exec();
    return 0;
}
