#pragma once
// A GUI test fixture: the program started in-process, in a temporary program
// folder, on the real X display. Controls are reached by name; the clipboard
// is read and set by another X client (xclip); the desktop's open command is
// a recording stand-in first on PATH.
//
// By default the release page fetched at start names the program's own
// version, so no message box appears; redirect_release_page() fetches another
// address instead (a loopback server), and message boxes are answered with
// answer_message_boxes() (No unless told); a box with a single button is
// closed with it. exit_program() ends the started program without ending the
// test: exit_code() tells it happened.
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qt_host.hpp"
#include "host/text.hpp"
#include "support/temp_dir.hpp"
#include "platform/qt_controls.hpp"
#include "platform/qt_main_window.hpp"
#include "platform/qt_program.hpp"

class QProcess;
class QTimer;

// Runs a short-lived helper program while the application keeps answering
// the display server (another client may be asking it for the clipboard);
// true when it ended by itself with status 0 within a few seconds.
bool run_while_serving(QProcess& process, const QString& program, const QStringList& arguments);

// Another X client takes the selection ("CLIPBOARD" or "PRIMARY") and ends:
// from then on no program holds it, and a paste finds nothing at all.
void leave_x_selection_ownerless(std::string_view selection);

// The X window of a program started apart, once it shows (waits up to a
// minute); empty when none appeared.
QString wait_for_window_of(const QProcess& program);

// The release page's fetch for a program under test: the page at `address`
// through the fetch helper, as the program fetches it, or, without one, a
// page naming the program's own version.
Program::PageFetch release_page_fetch(const std::optional<std::string>& address);

struct SeenMessageBox {
    Text text; // GBK, CR LF
    Text caption;
    std::vector<std::string> buttons; // as shown, without their access keys (UTF-8)
    bool plain_text = false;          // shown as plain text: no markup, link or picture
    bool on_screen = false;           // the whole box, its buttons included, lies on the screen
    bool window_visible = false;      // the main window was on screen when the box came
    std::string default_button;       // what Enter presses, as shown
};

class AppFixture : public ::testing::Test {
public:
    AppFixture();
    ~AppFixture() override;

    // --- Before start ---
    // The program folder (holds 配置.ini).
    const TempDir& folder() const { return folder_; }
    std::string settings_path() const;
    // Writes 配置.ini with exactly these bytes (GBK, CR LF as given).
    void write_settings(std::string_view bytes);
    // The bytes of 配置.ini; empty when it does not exist.
    std::string settings_file() const;
    bool settings_file_exists() const;
    // The update check fetches this address in place of the release page.
    void redirect_release_page(std::string address);
    // The release page's fetch waits until let_release_page_answer(), so a
    // test decides when the answer comes (the fixture lets it at its end);
    // closing the window does not stop a held fetch.
    void hold_release_page();
    void let_release_page_answer();
    // The release page is fetched (through the fetch helper, from the
    // redirected address) before the program starts and handed to it at
    // once, so its answer is in before the window however busy the machine:
    // fetched as the program starts, it may miss the program's wait.
    void fetch_release_page_ahead() { release_ahead_ = true; }
    // The answer given to every message box (MessageAnswer::Yes or MessageAnswer::No).
    void answer_message_boxes(MessageAnswer answer) { answer_ = answer; }

    // --- Program ---
    // Starts the program and waits until its window is on screen (unless the
    // program ended at start: see exit_code()).
    void start();
    // Closes the window as its close box does (the destroying handler runs)
    // and ends the program.
    void close();
    // close(), then start() in the same folder.
    void restart();
    bool running() const { return program_ != nullptr; }
    // Set when the program ended itself through exit_program.
    std::optional<int> exit_code() const { return exit_code_; }
    const std::vector<SeenMessageBox>& message_boxes() const { return boxes_; }

    MainWindow& window();
    QtHost& host();
    Program& program();
    // The widget of a control or tab page; fails the test when unknown.
    QWidget* widget(std::string_view name);
    template <typename W>
    W* widget_as(std::string_view name)
    {
        return qobject_cast<W*>(widget(name));
    }

    // Content as the handlers see it (GBK, CR LF).
    Text content(std::string_view name);
    void set_content(std::string_view name, const Text& text);
    // Seen on screen now (own visibility, parents and the selected page).
    bool is_seen(std::string_view name);
    // The control's own visibility flag, whatever its page.
    bool is_shown_flag(std::string_view name);

    // User actions, each followed by a round of event processing.
    void select_page(std::string_view caption);
    // Brings the control's page to the front and clicks it with the mouse.
    void click(std::string_view name);
    // Presses and releases the left mouse button on a label or hyperlink.
    void press(std::string_view name);
    // Gives the control the focus and types the text (UTF-8) into it.
    void type_text(std::string_view name, std::string_view utf8);
    // Handles pending events for about this long.
    void process_events(int milliseconds = 0);

    // --- X clipboard, seen from another client ---
    // The clipboard as `xclip -o -selection clipboard` prints it (UTF-8, LF),
    // or as the given target (a MIME type such as "image/png"); empty when
    // nothing owns it or it is not offered as that target.
    std::string read_x_clipboard(std::string_view target = {});
    // Polls until the clipboard holds the program text (GBK, CR LF) in its
    // desktop form (UTF-8, LF); the failure tells what was there.
    ::testing::AssertionResult wait_for_x_clipboard(const Text& expected);
    // Another client takes the clipboard with this UTF-8 text, or with other
    // bytes offered only as the given target (a MIME type such as "image/png").
    void set_x_clipboard(std::string_view bytes, std::string_view target = {});

    // --- The desktop's open command ---
    // From now on the open command logs its call as before, then ends with
    // the status that says the action failed.
    void make_open_command_fail();
    // Every argument the open command received so far, one per entry (UTF-8).
    std::vector<std::string> opened_urls() const;
    // The argument count of each call so far, in order.
    std::vector<int> open_calls() const;
    // Waits until at least `count` arguments arrived (or a few seconds passed).
    std::vector<std::string> wait_for_opened_urls(std::size_t count);

    // The desktop form of a program text (UTF-8, LF).
    static std::string desktop_form(const Text& text);

private:
    void answer_pending_box();

    TempDir folder_;
    TempDir tools_; // the stand-in open command and its logs
    std::string saved_path_;
    std::optional<std::string> release_redirect_;
    std::optional<std::promise<void>> release_gate_;
    std::shared_future<void> release_gate_open_;
    bool release_ahead_ = false;
    MessageAnswer answer_;
    std::vector<SeenMessageBox> boxes_;
    std::optional<int> exit_code_;
    std::unique_ptr<Program> program_;
    std::unique_ptr<QTimer> box_watch_;
};
