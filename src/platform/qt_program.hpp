#pragma once
// The start-up sequence from a built QApplication to the event loop: the
// release page is asked for on a thread of its own (by every copy but the one
// the package manager installed and updates), the handlers are registered,
// the window is built invisible and wired to them through the host, its
// created event runs (with the release page's answer when it came in time),
// and it is shown on its first page; a later answer is offered when it comes,
// unless the window has closed. Tests start the program here in a folder of
// their own.
#include <functional>
#include <memory>

#include "library/library_service.hpp"
#include "material/material_button.hpp"
#include "platform/qt_host.hpp"
#include "platform/qt_fetch_helper.hpp"
#include "update/release_fetch.hpp"
#include "window/handler_registry.hpp"

class MainWindow;
class MaterialWindow;
class ReplyLibraryUi;
class TeamFetching;

class Program {
public:
    // Makes the host of the window; tests pass a host with parts replaced.
    using HostFactory =
        std::function<std::unique_ptr<QtHost>(MainWindow& window, const Text& program_directory)>;

    // Fetches the release page; tests fetch another address in its place.
    // Runs on the fetching thread: it must hold nothing the program owns.
    // By default the fetch helper of the program folder (kFetchProgram) does
    // it, so that the program itself never loads libcurl; closing the window
    // kills the helper.
    using PageFetch = ReleaseFetch::Fetch;

    explicit Program(Text program_directory, HostFactory make_host = {},
                     PageFetch fetch_release_page = {});
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Starts the release page's fetch, builds the window, runs its created
    // handler and shows it (unless the program starts hidden, in the
    // background). An exception thrown by the created handler leaves the
    // window unshown.
    void start(bool show_window = true);

    // Ends as the window's close box does: what closing saves is saved, then
    // the event loop ends.
    void end();
    // Saves what closing saves, and leaves the window open.
    void save_before_session_ends();

    MainWindow& window() { return *window_; }
    QtHost& host() { return *host_; }
    ReplyLibraryUi& reply_library() { return *reply_library_; }
    // The material library window, made on first use.
    MaterialWindow& material_window();
    const HandlerRegistry& handlers() const { return handlers_; }
    library::LibraryService& library() { return library_; }
    TeamFetching& team_fetching() { return *team_fetching_; }

private:
    // Runs the handler of the pressed control; a hyperlink opens its own
    // address first.
    void activate(const std::string& name);
    // The release page answered after the window was shown.
    void on_late_news(const ReleaseNews& news);
    void on_closing();

    Text directory_;
    HostFactory make_host_;
    PageFetch fetch_release_page_;
    std::unique_ptr<ReleaseFetch> release_fetch_; // none for an installed copy
    bool closed_ = false;
    library::LibraryService library_;
    material::WindowOpener material_opener_;
    HandlerRegistry handlers_;
    std::unique_ptr<MainWindow> window_;
    std::unique_ptr<QtHost> host_;                // refers to the window, so it goes first
    std::unique_ptr<TeamFetching> team_fetching_; // refers to the host, so it goes before
    ReplyLibraryUi* reply_library_ = nullptr;     // owned by the window
    MaterialWindow* material_window_ = nullptr;   // owned by the window
};

// What must be settled before the QApplication is made: the web engine's
// sandbox is off for root (it cannot run there; the engine reads this when it
// starts, which is only when a viewer first shows a page), and the desktop file
// name is the program's id. Nothing of the engine or of OpenGL is set up here:
// the window starts as a plain one.
void prepare_application();

// Starts the program in the folder and runs the event loop until the window
// is closed. Needs a QApplication. `started` runs once the program has
// started, before the event loop. Returns the exit status, 0.
int run_program(const Text& program_directory, bool show_window = true,
                const std::function<void(Program&)>& started = {});
