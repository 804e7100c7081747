// One instance per desktop session: the shipped program started as a user
// starts it, on the real X display, with a runtime folder of the test's own.
#include <QProcess>
#include <QTest>
#include <QWidget>
#include <filesystem>
#include <memory>
#include <gtest/gtest.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "companion/companion_texts.hpp"
#include "companion/instance_messages.hpp"
#include "host/charset.hpp"
#include "companion/picked_reply.hpp"
#include "library/library_store.hpp"
#include "library/library_window_texts.hpp"
#include "library/reply_search.hpp"
#include "platform/qt_desktop_text.hpp"
#include "support/qt_app_fixture.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"
#include "test_places.hpp"

namespace {

constexpr int kPatienceMs = 30000;

QString active_window()
{
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
    xdotool.waitForFinished(10000);
    return QString::fromUtf8(xdotool.readAllStandardOutput()).trimmed();
}

// Polls until the active window is `window`; true when it became so.
bool wait_until_active(const QString& window)
{
    for (int waited = 0; waited < kPatienceMs; waited += 50) {
        if (active_window() == window)
            return true;
        QTest::qWait(50);
    }
    return false;
}

// The names of the program's windows on screen now.
QStringList shown_window_names(const QProcess& program)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"),
                 {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                  QStringLiteral("--pid"), QString::number(program.processId())});
    search.waitForFinished(10000);
    QStringList names;
    for (const QString& window :
         QString::fromUtf8(search.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts)) {
        QProcess name;
        name.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window});
        name.waitForFinished(10000);
        names << QString::fromUtf8(name.readAllStandardOutput()).trimmed();
    }
    names.sort();
    return names;
}

// Polls until the program shows exactly the windows of these names.
bool wait_for_shown(const QProcess& program, QStringList names)
{
    names.sort();
    for (int waited = 0; waited < kPatienceMs; waited += 100) {
        if (shown_window_names(program) == names)
            return true;
        QTest::qWait(100);
    }
    ADD_FAILURE() << shown_window_names(program).join(QStringLiteral(" | ")).toStdString();
    return false;
}

class SessionInstanceTest : public ::testing::Test {
protected:
    SessionInstanceTest()
    {
        std::filesystem::copy_file(TOOLBOX_PROGRAM, program_path_);
        std::filesystem::permissions(program_path_, std::filesystem::perms::owner_all);
    }
    ~SessionInstanceTest() override
    {
        for (QProcess* started : started_) {
            started->kill();
            started->waitForFinished(kPatienceMs);
            delete started;
        }
    }

    QProcess& start(const QStringList& arguments = {})
    {
        auto* program = new QProcess;
        started_.push_back(program);
        program->setWorkingDirectory(QStringLiteral("/"));
        program->start(QString::fromStdString(program_path_), arguments);
        EXPECT_TRUE(program->waitForStarted());
        return *program;
    }

    // Started, handed its request on and ended with status 0.
    bool forwarded(const QStringList& arguments = {})
    {
        QProcess& later = start(arguments);
        return later.waitForFinished(kPatienceMs) && later.exitStatus() == QProcess::NormalExit &&
               later.exitCode() == 0;
    }

    std::string runtime_file(std::string_view suffix) const
    {
        return runtime_.file(
            companion::instance_file_name(qgetenv("DISPLAY").toStdString(), suffix));
    }

    TempDir folder_;
    TempDir runtime_;
    ScopedEnv runtime_env_{"XDG_RUNTIME_DIR", runtime_.path()};
    std::string program_path_ = folder_.file("toolbox");
    std::vector<QProcess*> started_;
};

TEST_F(SessionInstanceTest, ASecondStartBringsTheRunningWindowToTheFrontAndEnds)
{
    QProcess& first = start();
    const QString window = wait_for_window_of(first);
    ASSERT_FALSE(window.isEmpty());

    // Another window has the focus when the program is started again.
    QWidget other;
    other.setWindowTitle(QStringLiteral("another program"));
    other.show();
    other.activateWindow();
    ASSERT_TRUE(wait_until_active(QString::number(other.winId())));

    ASSERT_TRUE(forwarded());
    EXPECT_TRUE(wait_until_active(window));
    EXPECT_EQ(first.state(), QProcess::Running);
    ASSERT_TRUE(forwarded());
    EXPECT_EQ(wait_for_window_of(first), window) << "still its one window";
}

TEST_F(SessionInstanceTest, PickStartsTheProgramHiddenOrOpensThePickerOfTheRunningOne)
{
    const QString picker = ui_text(library::kLibraryCaption);
    QProcess& first = start({QStringLiteral("--pick")});
    ASSERT_TRUE(wait_for_shown(first, {picker})) << "the picker alone, the window hidden";
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(wait_for_shown(first, {})) << "Esc closes it; the program runs on";

    ASSERT_TRUE(forwarded({QStringLiteral("--pick")}));
    ASSERT_TRUE(wait_for_shown(first, {picker}));
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
    ASSERT_TRUE(wait_for_shown(first, {}));

    ASSERT_TRUE(forwarded());
    const QString window = wait_for_window_of(first);
    ASSERT_FALSE(window.isEmpty()) << "a later start shows the window";
    // Closing the window ends the program, as it always has.
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window,
                       QStringLiteral("key"), QStringLiteral("--clearmodifiers"),
                       QStringLiteral("alt+F4")});
    ASSERT_TRUE(first.waitForFinished(kPatienceMs));
    EXPECT_EQ(first.exitCode(), 0);
}

// At log-in the autostart entry starts the program with --hidden: no window;
// a second such start changes nothing; a plain start shows the window.
TEST_F(SessionInstanceTest, HiddenStartsWithoutAWindowAndALaterStartShowsIt)
{
    QProcess& first = start({QStringLiteral("--hidden")});
    const std::string socket = runtime_file(companion::kSocketSuffix);
    for (int waited = 0; waited < kPatienceMs && !std::filesystem::exists(socket); waited += 100)
        QTest::qWait(100);
    ASSERT_TRUE(std::filesystem::exists(socket)) << "the program runs and holds the session";
    QTest::qWait(1000); // time enough to have shown a window, were it to
    ASSERT_TRUE(wait_for_shown(first, {}));
    ASSERT_TRUE(forwarded({QStringLiteral("--hidden")}));
    QTest::qWait(500);
    ASSERT_TRUE(wait_for_shown(first, {})) << "still nothing shown";
    ASSERT_TRUE(forwarded());
    EXPECT_FALSE(wait_for_window_of(first).isEmpty());
    EXPECT_EQ(first.state(), QProcess::Running);
}

// Another X client with a text box, whose box is read from what it prints.
class TextBoxClient {
public:
    TextBoxClient()
    {
        client_.start(QStringLiteral(TEXT_BOX_CLIENT), {});
        client_.waitForStarted();
        window_ = wait_for_window_of(client_);
    }
    ~TextBoxClient()
    {
        client_.kill();
        client_.waitForFinished(kPatienceMs);
    }
    const QString& window() const { return window_; }
    // The box's text now (UTF-8).
    std::string text()
    {
        QTest::qWait(0);
        client_.waitForReadyRead(0);
        for (const QByteArray& line : client_.readAllStandardOutput().split('\n'))
            if (line.startsWith("text "))
                text_ = QByteArray::fromPercentEncoding(line.mid(5)).toStdString();
        return text_;
    }
    // Polls until the box holds `expected`; true when it came.
    bool wait_for_text(const std::string& expected)
    {
        for (int waited = 0; waited < kPatienceMs; waited += 50) {
            if (text() == expected)
                return true;
            QTest::qWait(50);
        }
        return false;
    }

private:
    QProcess client_;
    QString window_;
    std::string text_;
};

void xdotool(const QStringList& arguments)
{
    QProcess::execute(QStringLiteral("xdotool"), arguments);
}

std::string x_clipboard()
{
    QProcess xclip;
    xclip.start(QStringLiteral("xclip"),
                {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard")});
    xclip.waitForFinished(kPatienceMs);
    return xclip.readAllStandardOutput().toStdString();
}

// The reply the picker lists first for `typed`, as the library in `folder`
// finds it, as another program pastes it.
std::string first_found(const TempDir& folder, const std::string& typed)
{
    const library::LoadedLibrary loaded = library::load_library(folder.path());
    const library::Reply& first = *loaded.library.find(
        companion::picker_matches(loaded.library, library::ReplySearch(loaded.library), typed)
            .at(0));
    return AppFixture::desktop_form(first.action == TextAction::NoticeThenCopy ? first.copied
                                                                               : first.text);
}

// Polls until the X window is gone; true when it went.
bool wait_until_gone(const QString& window)
{
    for (int waited = 0; waited < kPatienceMs; waited += 50) {
        QProcess name;
        name.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window});
        name.waitForFinished(10000);
        if (name.exitCode() != 0)
            return true;
        QTest::qWait(50);
    }
    return false;
}

using PickerPaste = SessionInstanceTest;

TEST_F(PickerPaste, TheKeyATypedSearchAndEnterPasteTheReplyIntoTheFocusedClient)
{
    folder_.write_file("配置.ini", gbk("[配置]\r\n优惠代码=VIP888\r\n"));
    folder_.write_file("话术.ini", gbk("[我的话术]\r\n标题1=专属暗号\r\n"
                                       "内容1=\\=您的优惠码是{优惠代码}\\r\\n欢迎再来\r\n"));
    QProcess& program = start();
    const QString main_window = wait_for_window_of(program);
    ASSERT_FALSE(main_window.isEmpty());
    const QStringList window_names = shown_window_names(program);
    const QString picker = ui_text(library::kLibraryCaption);

    TextBoxClient client;
    ASSERT_FALSE(client.window().isEmpty());
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), client.window()});
    ASSERT_TRUE(wait_until_active(client.window()));

    const std::string reply = first_found(folder_, "jf");

    const std::string filled = "您的优惠码是VIP888\n欢迎再来";
    struct Round {
        std::string typed;
        std::string last_key;
        std::string box_after;
        std::string clipboard_after; // empty: as it was before
    };
    const std::vector<Round> rounds = {
        {"jf", "Return", reply, reply},
        // Esc: the box and the clipboard as they were.
        {"jf", "Escape", reply, ""},
        // Placeholders filled; pasted after the first reply.
        {"zsah", "Return", reply + filled, filled},
    };
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.typed + " " + round.last_key);
        const std::string clipboard_before = x_clipboard();
        xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")});
        ASSERT_TRUE(wait_for_shown(program, window_names + QStringList{picker}));
        xdotool({QStringLiteral("type"), QString::fromStdString(round.typed)});
        xdotool({QStringLiteral("key"), QString::fromStdString(round.last_key)});
        ASSERT_TRUE(wait_for_shown(program, window_names));
        EXPECT_TRUE(client.wait_for_text(round.box_after)) << client.text();
        EXPECT_EQ(x_clipboard(),
                  round.clipboard_after.empty() ? clipboard_before : round.clipboard_after);
        EXPECT_EQ(active_window(), client.window()) << "the focus is back with the client";
    }
}

// The chat closed while the picker shows: nothing is typed, neither into
// the window that took the focus after it nor anywhere else; the reply
// waits on the clipboard and the picker says so.
TEST_F(PickerPaste, AChatClosedBeforeEnterGetsNothingAndTheReplyWaitsOnTheClipboard)
{
    QProcess& program = start();
    ASSERT_FALSE(wait_for_window_of(program).isEmpty());
    const QStringList window_names = shown_window_names(program);
    TextBoxClient behind;
    auto chat = std::make_unique<TextBoxClient>();
    for (const TextBoxClient* client : {&behind, chat.get()}) {
        ASSERT_FALSE(client->window().isEmpty());
        xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), client->window()});
        ASSERT_TRUE(wait_until_active(client->window()));
    }

    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+alt+k")});
    ASSERT_TRUE(
        wait_for_shown(program, window_names + QStringList{ui_text(library::kLibraryCaption)}));
    const QString closed = chat->window();
    chat.reset();
    ASSERT_TRUE(wait_until_gone(closed));
    xdotool({QStringLiteral("type"), QStringLiteral("jf")});
    xdotool({QStringLiteral("key"), QStringLiteral("Return")});

    ASSERT_TRUE(
        wait_for_shown(program, window_names + QStringList{ui_text(companion::kCopiedNote)}))
        << "the line is said";
    EXPECT_EQ(x_clipboard(), first_found(folder_, "jf"));
    EXPECT_EQ(behind.text(), "") << "nothing typed into the window that took the focus";
}

TEST_F(SessionInstanceTest, LinesThatAreNoRequestChangeNothing)
{
    QProcess& first = start();
    ASSERT_FALSE(wait_for_window_of(first).isEmpty());
    const std::string path = runtime_file(companion::kSocketSuffix);
    for (const std::string& line :
         {std::string("quit\n"), std::string(4096, 'x'), std::string("show two words\n")}) {
        const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        ASSERT_EQ(::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address),
                  0);
        EXPECT_EQ(::write(socket, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        // The instance hangs up without an answer.
        char answer[16];
        EXPECT_LE(::read(socket, answer, sizeof answer), 0) << line.substr(0, 20);
        ::close(socket);
    }
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(forwarded());
}

TEST_F(SessionInstanceTest, AKilledInstancesLockAndSocketDoNotStopTheNextStart)
{
    QProcess& killed = start();
    ASSERT_FALSE(wait_for_window_of(killed).isEmpty());
    killed.kill();
    ASSERT_TRUE(killed.waitForFinished(kPatienceMs));
    ASSERT_TRUE(std::filesystem::exists(runtime_file(companion::kLockSuffix)));
    ASSERT_TRUE(std::filesystem::exists(runtime_file(companion::kSocketSuffix)));

    QProcess& next = start();
    EXPECT_FALSE(wait_for_window_of(next).isEmpty());
    EXPECT_TRUE(forwarded()) << "the next start holds the session";
    EXPECT_EQ(next.state(), QProcess::Running);
}

TEST_F(SessionInstanceTest, HelpAndVersionAnswerOnTheTerminalWithoutADisplay)
{
    ScopedEnv no_x("DISPLAY", std::nullopt);
    ScopedEnv no_wayland("WAYLAND_DISPLAY", std::nullopt);
    struct Case {
        QStringList arguments;
        std::string printed;
    };
    const std::vector<Case> cases = {
        {{QStringLiteral("--version")}, "toolbox 1.9\n"},
        {{QStringLiteral("--help")}, "用法：toolbox [--pick | --hidden | --help | --version]\n"},
        {{QStringLiteral("--pick"), QStringLiteral("-h")},
         "用法：toolbox [--pick | --hidden | --help | --version]\n"},
    };
    for (const Case& c : cases) {
        QProcess& asked = start(c.arguments);
        ASSERT_TRUE(asked.waitForFinished(kPatienceMs));
        EXPECT_EQ(asked.exitCode(), 0);
        const std::string printed = asked.readAllStandardOutput().toStdString();
        EXPECT_EQ(printed.substr(0, c.printed.size()), c.printed);
        EXPECT_TRUE(std::filesystem::is_empty(runtime_.path())) << "no session was taken";
    }
}

} // namespace
