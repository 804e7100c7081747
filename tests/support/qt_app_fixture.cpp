#include "support/qt_app_fixture.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <linux/close_range.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <sstream>

#include "host/program_output.hpp"
#include "platform/qt_program.hpp"
#include "host/charset.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_host.hpp"
#include "support/recording_host.hpp"
#include "platform/qt_main_window.hpp"
#include "test_places.hpp"

namespace {

constexpr int kPatienceMs = 5000;

// The release page as the maker publishes it, naming the program's own version.
constexpr std::string_view kOwnVersionPage =
    "<html><head><title>Talvano工具箱1.9~下载</title></head><body></body></html>";

// The real host, but the end of the program is an exception the fixture
// catches.
class TestHost : public QtHost {
public:
    using QtHost::QtHost;

    [[noreturn]] void exit_program(int code) override { throw ProgramExit{code}; }
};

std::string read_whole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

} // namespace

QString wait_for_window_of(const QProcess& program)
{
    // Polled rather than `xdotool search --sync`, so that a program that
    // ended is noticed at once.
    QElapsedTimer timer;
    timer.start();
    while (program.state() != QProcess::NotRunning && timer.elapsed() < 60000) {
        QProcess search;
        search.start(QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--pid"), QString::number(program.processId())});
        search.waitForFinished(10000);
        QString found =
            QString::fromUtf8(search.readAllStandardOutput()).split('\n').first().trimmed();
        if (!found.isEmpty())
            return found;
        QTest::qWait(100);
    }
    return {};
}

void leave_x_selection_ownerless(std::string_view selection)
{
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(connection), 0);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    xcb_create_window(connection, 0, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(selection.size()),
                        selection.data()),
        nullptr);
    ASSERT_NE(atom, nullptr);
    xcb_set_selection_owner(connection, window, atom->atom, XCB_CURRENT_TIME);
    std::free(atom);
    // Its window goes with the connection, and the selection with its window.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    xcb_disconnect(connection);
}

bool run_while_serving(QProcess& process, const QString& program, const QStringList& arguments)
{
    // xclip stays behind to serve what it put on the clipboard: it must not
    // keep this process's other descriptors open (the web engine's helpers
    // would wait on them after the test has ended).
    process.setChildProcessModifier([] { close_range(3, ~0U, CLOSE_RANGE_CLOEXEC); });
    process.start(program, arguments);
    QElapsedTimer timer;
    timer.start();
    while (process.state() != QProcess::NotRunning && timer.elapsed() < kPatienceMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        process.waitForFinished(5);
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(1000);
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

namespace {

// Latin text arrives as key presses; Chinese text arrives as an input
// method's commit, as it does from a real input method.
void type_into(QWidget* target, const QString& text)
{
    qsizetype start = 0;
    while (start < text.size()) {
        const bool ascii = text[start].unicode() < 0x80;
        qsizetype end = start;
        while (end < text.size() && (text[end].unicode() < 0x80) == ascii)
            ++end;
        const QString run = text.mid(start, end - start);
        if (ascii) {
            QTest::keyClicks(target, run);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(run);
            QCoreApplication::sendEvent(target, &commit);
        }
        start = end;
    }
}

// A button's text as the user reads it: "是(&Y)" reads "是", "&Yes" reads "Yes".
std::string shown_button_text(const QAbstractButton* button)
{
    if (!button)
        return {};
    QString text = button->text();
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    text.remove(QLatin1Char('&'));
    return text.toStdString();
}

} // namespace

Program::PageFetch release_page_fetch(const std::optional<std::string>& address)
{
    if (address)
        return [redirect = *address](const Text&, const std::stop_token& stop) {
            return program_output(TOOLBOX_FETCH, {redirect}, stop);
        };
    return [](const Text&, const std::stop_token&) {
        return Bytes(kOwnVersionPage.begin(), kOwnVersionPage.end());
    };
}

AppFixture::AppFixture() : answer_(MessageAnswer::No)
{
    // The stand-in for the desktop's open command logs each argument on a
    // line of its own, and the argument count of each call.
    const std::string log = tools_.file("opened.log");
    const std::string calls = tools_.file("calls.log");
    tools_.write_file("xdg-open", "#!/bin/sh\n"
                                  "for a in \"$@\"; do printf '%s\\n' \"$a\" >> '" +
                                      log +
                                      "'; done\n"
                                      "printf '%s\\n' \"$#\" >> '" +
                                      calls + "'\n");
    QFile::setPermissions(QString::fromStdString(tools_.file("xdg-open")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const char* path = std::getenv("PATH");
    saved_path_ = path ? path : "";
    setenv("PATH", (tools_.path() + ":" + saved_path_).c_str(), 1);
}

AppFixture::~AppFixture()
{
    let_release_page_answer();
    box_watch_.reset();
    program_.reset();
    QCoreApplication::processEvents();
    setenv("PATH", saved_path_.c_str(), 1);
}

std::string AppFixture::settings_path() const
{
    return folder_.file("配置.ini");
}

void AppFixture::write_settings(std::string_view bytes)
{
    folder_.write_file("配置.ini", bytes);
}

std::string AppFixture::settings_file() const
{
    return folder_.read_file("配置.ini");
}

bool AppFixture::settings_file_exists() const
{
    return folder_.exists("配置.ini");
}

void AppFixture::redirect_release_page(std::string address)
{
    release_redirect_ = std::move(address);
}

void AppFixture::hold_release_page()
{
    let_release_page_answer();
    release_gate_.emplace();
    release_gate_open_ = release_gate_->get_future().share();
}

void AppFixture::let_release_page_answer()
{
    if (release_gate_)
        release_gate_->set_value();
    release_gate_.reset();
    release_gate_open_ = {};
}

void AppFixture::answer_pending_box()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    const QScreen* screen = box->screen();
    SeenMessageBox seen{from_desktop_text(box->text()),
                        from_desktop_text(box->windowTitle()),
                        {},
                        box->textFormat() == Qt::PlainText && label &&
                            label->textFormat() == Qt::PlainText,
                        screen && screen->geometry().contains(box->frameGeometry()),
                        program_ && program_->window().isVisible(),
                        {}};
    for (const QAbstractButton* button : box->buttons())
        seen.buttons.push_back(shown_button_text(button));
    if (const QPushButton* enter = box->defaultButton())
        seen.default_button = shown_button_text(enter);
    boxes_.push_back(seen);
    // A box with one button (OK) is closed with it; a question gets the answer.
    const auto button = box->buttons().size() == 1      ? box->standardButton(box->buttons()[0])
                        : answer_ == MessageAnswer::Yes ? QMessageBox::Yes
                                                        : QMessageBox::No;
    if (QAbstractButton* choice = box->button(button))
        choice->click();
}

void AppFixture::start()
{
    ASSERT_FALSE(program_) << "the program is already running";
    if (!box_watch_) {
        box_watch_ = std::make_unique<QTimer>();
        QObject::connect(box_watch_.get(), &QTimer::timeout, [this] { answer_pending_box(); });
        box_watch_->start(20);
    }
    exit_code_.reset();
    Program::PageFetch fetch = release_page_fetch(release_redirect_);
    if (release_ahead_)
        fetch = [page = fetch(Text(), {})](const Text&, const std::stop_token&) { return page; };
    program_ = std::make_unique<Program>(
        folder_.path(),
        [](MainWindow& window, const Text& directory) {
            return std::make_unique<TestHost>(window, directory);
        },
        [fetch = std::move(fetch), gate = release_gate_open_](const Text& address,
                                                              const std::stop_token& stop) {
            if (!gate.valid())
                return fetch(address, stop);
            // A held answer comes when the test lets it, also after the
            // window has closed (which would stop the fetch at once), so the
            // test sees where such an answer goes.
            gate.wait();
            return fetch(address, {});
        });
    try {
        program_->start();
    } catch (const ProgramExit& exit) {
        exit_code_ = exit.code;
        program_.reset();
        return;
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&program_->window()));
    process_events();
}

void AppFixture::close()
{
    ASSERT_TRUE(program_) << "the program is not running";
    program_->window().close();
    process_events();
    program_.reset();
    process_events();
}

void AppFixture::restart()
{
    close();
    start();
}

MainWindow& AppFixture::window()
{
    if (!program_)
        throw std::logic_error("the program is not running");
    return program_->window();
}

Program& AppFixture::program()
{
    if (!program_)
        throw std::logic_error("the program is not running");
    return *program_;
}

QtHost& AppFixture::host()
{
    if (!program_)
        throw std::logic_error("the program is not running");
    return program_->host();
}

QWidget* AppFixture::widget(std::string_view name)
{
    QWidget* found = window().control(name);
    EXPECT_NE(found, nullptr) << "no control named " << name;
    return found;
}

Text AppFixture::content(std::string_view name)
{
    return host().get_content(name);
}

void AppFixture::set_content(std::string_view name, const Text& text)
{
    host().set_content(name, text);
    process_events();
}

bool AppFixture::is_seen(std::string_view name)
{
    QWidget* found = widget(name);
    return found && found->isVisible();
}

bool AppFixture::is_shown_flag(std::string_view name)
{
    QWidget* found = widget(name);
    return found && !found->isHidden();
}

void AppFixture::select_page(std::string_view caption)
{
    window().select_page_of(caption);
    process_events();
}

void AppFixture::click(std::string_view name)
{
    window().select_page_of(name);
    process_events();
    if (QWidget* target = widget(name))
        QTest::mouseClick(target, Qt::LeftButton);
    process_events();
}

void AppFixture::press(std::string_view name)
{
    window().select_page_of(name);
    process_events();
    if (QWidget* target = widget(name)) {
        QTest::mousePress(target, Qt::LeftButton);
        QTest::mouseRelease(target, Qt::LeftButton);
    }
    process_events();
}

void AppFixture::type_text(std::string_view name, std::string_view utf8)
{
    window().select_page_of(name);
    process_events();
    if (QWidget* target = widget(name)) {
        target->setFocus(Qt::OtherFocusReason);
        type_into(target, ui_text(utf8));
    }
    process_events();
}

void AppFixture::process_events(int milliseconds)
{
    QCoreApplication::processEvents();
    if (milliseconds > 0)
        QTest::qWait(milliseconds);
}

std::string AppFixture::desktop_form(const Text& text)
{
    return to_desktop_text(text).toStdString();
}

std::string AppFixture::read_x_clipboard(std::string_view target)
{
    QProcess xclip;
    QStringList arguments{QStringLiteral("-o"), QStringLiteral("-selection"),
                          QStringLiteral("clipboard")};
    if (!target.empty())
        arguments << QStringLiteral("-t") << ui_text(target);
    if (!run_while_serving(xclip, QStringLiteral("xclip"), arguments))
        return {};
    return xclip.readAllStandardOutput().toStdString();
}

::testing::AssertionResult AppFixture::wait_for_x_clipboard(const Text& expected)
{
    const std::string wanted = desktop_form(expected);
    std::string seen;
    QElapsedTimer timer;
    timer.start();
    do {
        seen = read_x_clipboard();
        if (seen == wanted)
            return ::testing::AssertionSuccess();
        process_events(20);
    } while (timer.elapsed() < kPatienceMs);
    return ::testing::AssertionFailure()
           << "X clipboard holds \"" << seen << "\", expected \"" << wanted << "\"";
}

void AppFixture::set_x_clipboard(std::string_view bytes, std::string_view target)
{
    const std::string input = tools_.write_file("clipboard-input", bytes);
    QProcess xclip;
    // xclip keeps serving the selection from a child of its own; no pipe of
    // ours may stay open in it.
    xclip.setStandardInputFile(QString::fromStdString(input));
    xclip.setStandardOutputFile(QProcess::nullDevice());
    xclip.setStandardErrorFile(QProcess::nullDevice());
    QStringList arguments{QStringLiteral("-i"), QStringLiteral("-selection"),
                          QStringLiteral("clipboard")};
    if (!target.empty())
        arguments << QStringLiteral("-t") << ui_text(target);
    EXPECT_TRUE(run_while_serving(xclip, QStringLiteral("xclip"), arguments));
    // xclip takes the selection from a child of its own, after its parent has
    // ended: wait until it really holds it, or a press that follows could lose
    // the clipboard to it on a busy machine.
    process_events(50);
    QElapsedTimer timer;
    timer.start();
    while (target.empty() && read_x_clipboard() != bytes && timer.elapsed() < kPatienceMs)
        process_events(20);
}

void AppFixture::make_open_command_fail()
{
    std::ofstream(tools_.file("xdg-open"), std::ios::app) << "exit 4\n";
}

std::vector<std::string> AppFixture::opened_urls() const
{
    return lines_of(read_whole(tools_.file("opened.log")));
}

std::vector<int> AppFixture::open_calls() const
{
    std::vector<int> counts;
    for (const std::string& line : lines_of(read_whole(tools_.file("calls.log"))))
        counts.push_back(std::atoi(line.c_str()));
    return counts;
}

std::vector<std::string> AppFixture::wait_for_opened_urls(std::size_t count)
{
    QElapsedTimer timer;
    timer.start();
    std::vector<std::string> urls = opened_urls();
    while (urls.size() < count && timer.elapsed() < kPatienceMs) {
        process_events(20);
        urls = opened_urls();
    }
    return urls;
}
