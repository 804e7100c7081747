// The update check as the program runs it at start, in the real window on
// the X display: the release page comes from a server on the loopback, the
// offer is a real message box, the download page goes to the open command.
// The page is fetched beside the window: an answer in time is offered before
// the window shows, a late one beside it, none after the window has closed.
#include <gmock/gmock.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QProcess>
#include <QProcessEnvironment>

#include <QTest>
#include <QUrl>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "places/maker_places.hpp"
#include "host/charset.hpp"
#include "support/loopback_server.hpp"
#include "support/process_state.hpp"
#include "support/qt_app_fixture.hpp"
#include "platform/qt_main_window.hpp"
#include "platform/qt_program.hpp"
#include "support/temp_dir.hpp"
#include "window/control_names.hpp"
#include "test_places.hpp"

namespace {

// Settings as a user left them: every key, the footer with line breaks.
const std::string kSettings =
    gbk("[配置]\r\n优惠代码=AB12\r\n邮箱=me@shop.cn\r\n金额=9.90\r\n说明=QQ:1 说明\r\n"
        "[日志助手配置]\r\n老数据1=减肥贴\r\n老数据2=weixin\r\n老数据3=QQ\r\n"
        "新数据1=瘦身贴\r\n新数据2=微信\r\n新数据3=扣扣\r\n"
        "日志版权信息=\\=——小美\\r\\n微信: xm\r\n");

std::string release_page(const std::string& version)
{
    return "<html><head><title>Talvano工具箱" + version + "~百度网盘</title></head></html>";
}

// Counts the main windows that come on screen.
class WindowShowCounter : public QObject {
public:
    WindowShowCounter() { qApp->installEventFilter(this); }
    ~WindowShowCounter() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<MainWindow*>(watched))
            ++shown;
        return false;
    }
};

class UpdateAtStart : public AppFixture {
protected:
    LoopbackServer server{LoopbackReply::ok(release_page("2.0"))};
};

// With or without a settings file beforehand.
class UpdateAccepted : public UpdateAtStart, public testing::WithParamInterface<bool> {};

TEST_P(UpdateAccepted, YesOpensTheReleasePageAndEndsBeforeTheWindowShows)
{
    const bool had_settings = GetParam();
    if (had_settings)
        write_settings(kSettings);
    redirect_release_page(server.url("/s/release"));
    fetch_release_page_ahead();
    answer_message_boxes(MessageAnswer::Yes);
    WindowShowCounter windows;

    start();

    ASSERT_EQ(exit_code(), 0);
    EXPECT_FALSE(running());
    EXPECT_EQ(windows.shown, 0);
    ASSERT_EQ(message_boxes().size(), 1u);
    EXPECT_EQ(message_boxes()[0].text, gbk("服务器最新版为V2.0，是否下载最新版?"));
    EXPECT_EQ(message_boxes()[0].caption, gbk("程序已更新"));
    // Qt's own button texts are Chinese too, whatever the user's locale.
    EXPECT_THAT(message_boxes()[0].buttons, ::testing::UnorderedElementsAre("是", "否"));
    EXPECT_EQ(wait_for_opened_urls(1), std::vector<std::string>{std::string(maker::kReleasePage)});
    EXPECT_EQ(open_calls(), std::vector<int>{1});
    // The boxes were never filled, so nothing may have been written back.
    EXPECT_EQ(settings_file_exists(), had_settings);
    EXPECT_EQ(settings_file(), had_settings ? kSettings : "");
}

INSTANTIATE_TEST_SUITE_P(Update, UpdateAccepted, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "WithSettingsFile"
                                                           : "WithoutSettingsFile");
                         });

TEST_F(UpdateAtStart, NoLetsTheWindowComeUpWithTheSavedSettings)
{
    write_settings(kSettings);
    redirect_release_page(server.url("/s/release"));
    fetch_release_page_ahead();
    answer_message_boxes(MessageAnswer::No);
    WindowShowCounter windows;

    start();

    ASSERT_TRUE(running());
    EXPECT_FALSE(exit_code().has_value());
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(windows.shown, 1);
    ASSERT_EQ(message_boxes().size(), 1u);
    EXPECT_EQ(message_boxes()[0].text, gbk("服务器最新版为V2.0，是否下载最新版?"));
    EXPECT_EQ(message_boxes()[0].caption, gbk("程序已更新"));
    EXPECT_THAT(message_boxes()[0].buttons, ::testing::UnorderedElementsAre("是", "否"));
    // The settings are read after the check.
    EXPECT_EQ(content(control::优惠代码), "AB12");
    EXPECT_EQ(content(control::邮箱), "me@shop.cn");
    EXPECT_EQ(content(control::金额), "9.90");
    EXPECT_EQ(content(control::说明), gbk("QQ:1 说明"));
    EXPECT_EQ(content(control::老数据1), gbk("减肥贴"));
    EXPECT_EQ(content(control::新数据3), gbk("扣扣"));
    EXPECT_EQ(content(control::我的版权), gbk("——小美\r\n微信: xm"));
    EXPECT_TRUE(opened_urls().empty());
    EXPECT_EQ(settings_file(), kSettings);
}

TEST_F(UpdateAtStart, OwnVersionOrNoPageShowsNoBox)
{
    server.set_default(LoopbackReply::ok(release_page(" 1.9 ")));
    const std::string addresses[] = {
        server.url("/s/release"),
        "http://127.0.0.1:" + std::to_string(LoopbackServer::unused_port()) + "/s/release",
    };
    write_settings(kSettings);
    answer_message_boxes(MessageAnswer::Yes);
    for (const std::string& address : addresses) {
        SCOPED_TRACE(address);
        redirect_release_page(address);
        start();
        ASSERT_TRUE(running());
        EXPECT_TRUE(window().isVisible());
        EXPECT_TRUE(message_boxes().empty());
        EXPECT_EQ(content(control::老数据2), "weixin");
        close();
    }
    EXPECT_EQ(server.requests().size(), 1u) << "the page naming the own version was fetched";
    EXPECT_TRUE(opened_urls().empty());
}

// Polls until a message box has been seen, or a while has passed.
bool wait_for_box(AppFixture& test, int patience_ms = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (test.message_boxes().empty() && timer.elapsed() < patience_ms)
        test.process_events(20);
    return !test.message_boxes().empty();
}

TEST_F(UpdateAtStart, FastAnswerIsOfferedBeforeTheWindowAsPlainText)
{
    redirect_release_page(server.url("/s/release"));
    fetch_release_page_ahead();
    start();
    ASSERT_EQ(message_boxes().size(), 1u);
    EXPECT_FALSE(message_boxes()[0].window_visible);
    EXPECT_TRUE(message_boxes()[0].plain_text);
    EXPECT_TRUE(message_boxes()[0].on_screen);
}

TEST_F(UpdateAtStart, SilentServerLetsTheWindowComeUpWithTheSettingsAndNoBox)
{
    LoopbackReply silent;
    silent.never_answer = true;
    server.set_default(silent);
    write_settings(kSettings);
    redirect_release_page(server.url("/s/release"));
    answer_message_boxes(MessageAnswer::Yes);

    start();

    ASSERT_TRUE(running());
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(content(control::优惠代码), "AB12");
    EXPECT_EQ(content(control::我的版权), gbk("——小美\r\n微信: xm"));
    process_events(300);
    EXPECT_TRUE(message_boxes().empty());
    EXPECT_EQ(server.requests().size(), 1u) << "the page was asked for";
    close();
    EXPECT_TRUE(message_boxes().empty());
    EXPECT_TRUE(opened_urls().empty());
}

TEST_F(UpdateAtStart, LateAnswerIsOfferedBesideTheShownWindow)
{
    write_settings(kSettings);
    redirect_release_page(server.url("/s/release"));
    hold_release_page();
    answer_message_boxes(MessageAnswer::No);

    start();
    ASSERT_TRUE(running());
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(content(control::老数据2), "weixin") << "the settings load without waiting";
    EXPECT_TRUE(message_boxes().empty());

    let_release_page_answer();
    ASSERT_TRUE(wait_for_box(*this));
    ASSERT_EQ(message_boxes().size(), 1u);
    EXPECT_EQ(message_boxes()[0].text, gbk("服务器最新版为V2.0，是否下载最新版?"));
    EXPECT_TRUE(message_boxes()[0].window_visible);
    EXPECT_TRUE(message_boxes()[0].plain_text);
    // No: the window goes on as it was.
    process_events(100);
    EXPECT_TRUE(running());
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(exit_code().has_value());
    EXPECT_TRUE(opened_urls().empty());
    EXPECT_EQ(settings_file(), kSettings);
}

// Waits, without handling events, until the server has had this many
// requests and the answer had a moment to reach the window's queue.
void wait_for_requests(const LoopbackServer& server, std::size_t count)
{
    for (int i = 0; i < 1000 && server.requests().size() < count; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

// The answer comes after the window has closed, or while it closes (queued
// before the close and handled after it): no box either way.
TEST_F(UpdateAtStart, AnswerAfterTheWindowClosedShowsNoBox)
{
    redirect_release_page(server.url("/s/release"));
    answer_message_boxes(MessageAnswer::Yes);

    hold_release_page();
    start();
    close();
    let_release_page_answer();
    wait_for_requests(server, 1);
    process_events(300);
    EXPECT_TRUE(message_boxes().empty());

    hold_release_page();
    start();
    // The window's thread is busy while the answer arrives, then closes
    // before it turns to its events.
    let_release_page_answer();
    wait_for_requests(server, 2);
    close();
    process_events(300);
    EXPECT_TRUE(message_boxes().empty());
    EXPECT_FALSE(exit_code().has_value());
    EXPECT_TRUE(opened_urls().empty());
    EXPECT_EQ(server.requests().size(), 2u);
}

// Whatever the page puts in the title shows as plain characters, in a box
// that fits on the screen; so does any text the box is given.
TEST_F(UpdateAtStart, OfferShowsMarkupLiterallyInABoxOnTheScreen)
{
    const std::string picture =
        "<img src=\"file:///usr/share/pixmaps/debian-logo.png\" width=\"30000\" height=\"30000\">";
    const std::string link = "<a href=\"file:///etc/passwd\">2.0</a>";
    const std::string titles[] = {link, picture, std::string(5000, '9')};
    fetch_release_page_ahead();
    for (const std::string& title : titles) {
        SCOPED_TRACE(title.substr(0, 40));
        server.set_default(LoopbackReply::ok(release_page(title)));
        redirect_release_page(server.url("/s/release"));
        start();
        ASSERT_TRUE(running());
        close();
    }
    server.set_default(LoopbackReply::ok(release_page("1.9")));
    start();
    host().message_box(gbk(picture + link), MessageButtons::YesNo, gbk("程序已更新"));

    ASSERT_EQ(message_boxes().size(), 4u);
    EXPECT_EQ(message_boxes()[0].text,
              gbk("服务器最新版为V<a href=\"file:///etc/passwd\">2.0…，是否下载最新版?"));
    EXPECT_EQ(message_boxes()[1].text,
              gbk("服务器最新版为V<img src=\"file:///usr/share/pixm…，是否下载最新版?"));
    EXPECT_EQ(message_boxes()[3].text, gbk(picture + link));
    for (const SeenMessageBox& box : message_boxes()) {
        EXPECT_TRUE(box.plain_text);
        EXPECT_TRUE(box.on_screen);
    }
    EXPECT_TRUE(opened_urls().empty());
}

// ---- The program as shipped, ending by itself ------------------------------

struct EndedProgram {
    bool finished = false;
    int exit_code = -1;
    bool normal_exit = false;
    std::vector<std::string> lines; // what it printed
    std::string errors;
};

// Runs the program in `folder` at the release page until it ends. Its fetch
// starts once its window is shown; with keep_fetch it never ends.
EndedProgram run_program_at_page(const std::string& folder, const std::string& page,
                                 const char* answer, const char* code, int close_after_ms = -1,
                                 bool keep_fetch = false)
{
    QProcess program;
    QStringList arguments{QString::fromStdString(folder), QString::fromStdString(page),
                          QString::fromLatin1(answer), QString::fromUtf8(code)};
    if (close_after_ms >= 0)
        arguments << QString::number(close_after_ms);
    program.start(QStringLiteral(PROGRAM_AT_PAGE), arguments);
    EndedProgram ended;
    QByteArray output;
    while (!output.contains("window shown\n") && program.waitForReadyRead(60000))
        output += program.readAllStandardOutput();
    program.write("fetch\n");
    if (!keep_fetch)
        program.closeWriteChannel();
    ended.finished = program.waitForFinished(60000);
    if (!ended.finished) {
        program.kill();
        program.waitForFinished(1000);
        return ended;
    }
    ended.exit_code = program.exitCode();
    ended.normal_exit = program.exitStatus() == QProcess::NormalExit;
    output += program.readAllStandardOutput();
    for (const QByteArray& line : output.split('\n'))
        if (!line.isEmpty())
            ended.lines.push_back(line.toStdString());
    ended.errors = program.readAllStandardError().toStdString();
    return ended;
}

// Yes to a late offer saves the promotion code as closing does, opens the
// download page and ends the program with status 0.
TEST_F(UpdateAtStart, YesToALateOfferSavesTheCodeOpensThePageAndEnds)
{
    write_settings(kSettings);

    const EndedProgram ended =
        run_program_at_page(folder().path(), server.url("/s/release"), "yes", "CD34");

    EXPECT_TRUE(ended.normal_exit);
    EXPECT_EQ(ended.exit_code, 0);
    EXPECT_EQ(ended.lines,
              (std::vector<std::string>{"window shown", "box 服务器最新版为V2.0，是否下载最新版?",
                                        "window shown"}));
    EXPECT_EQ(wait_for_opened_urls(1), std::vector<std::string>{std::string(maker::kReleasePage)});
    std::string saved = kSettings;
    saved.replace(saved.find("AB12"), 4, "CD34");
    EXPECT_EQ(settings_file(), saved);
    EXPECT_EQ(ended.errors.find("Sanitizer"), std::string::npos) << ended.errors;
}

// Closing while the server keeps the page back ends the program with status
// 0: the fetch is left behind (here it would never end).
TEST_F(UpdateAtStart, ClosingWhileTheFetchHangsEndsWithStatusZero)
{
    LoopbackReply silent;
    silent.never_answer = true;
    server.set_default(silent);

    const EndedProgram ended = run_program_at_page(folder().path(), server.url("/s/release"), "yes",
                                                   "EF56", /*close_after_ms=*/1000,
                                                   /*keep_fetch=*/true);

    EXPECT_TRUE(ended.finished);
    EXPECT_TRUE(ended.normal_exit);
    EXPECT_EQ(ended.exit_code, 0);
    EXPECT_EQ(ended.lines, std::vector<std::string>{"window shown"});
    EXPECT_EQ(server.requests().size(), 1u) << "the fetch was under way at the close";
    EXPECT_EQ(settings_file(), gbk("[配置]\r\n优惠代码=EF56\r\n"));
    EXPECT_TRUE(opened_urls().empty());
    EXPECT_EQ(ended.errors.find("Sanitizer"), std::string::npos) << ended.errors;
}

// ---- The shipped program and its fetch helper -------------------------------
// The shipped program in a folder of its own, with or without the fetch
// helper beside it, in a mount namespace in which /etc/hosts names a loopback
// address for the maker's release host: a server there on port 80 answers
// the program's own release page address. Needs root (a mount namespace).

QString window_name(const QString& window)
{
    QProcess name;
    name.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), window});
    name.waitForFinished(10000);
    return QString::fromUtf8(name.readAllStandardOutput()).trimmed();
}

void press_keys_in(const QString& window, const QString& keys)
{
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window,
                       QStringLiteral("key"), QStringLiteral("--clearmodifiers"), keys});
}

class ShippedProgramUpdate : public testing::Test {
protected:
    void SetUp() override
    {
        if (QProcess::execute(QStringLiteral("unshare"),
                              {QStringLiteral("--mount"), QStringLiteral("true")}) != 0)
            GTEST_SKIP() << "no mount namespace of its own here (not root?)";
    }

    void TearDown() override
    {
        if (toolbox.state() != QProcess::NotRunning) {
            toolbox.kill();
            toolbox.waitForFinished(10000);
        }
    }

    // Starts the program in its folder; returns its first window once it shows.
    QString start(bool with_helper) { return start_in(folder, with_helper); }

    QString start_in(const TempDir& program_folder, bool with_helper)
    {
        const std::string program = program_folder.file("toolbox");
        std::filesystem::copy_file(TOOLBOX_PROGRAM, program);
        if (with_helper)
            std::filesystem::copy_file(TOOLBOX_FETCH, program_folder.file(kFetchProgram));
        const std::string release_host =
            QUrl(QString::fromUtf8(maker::kReleasePage.data(), maker::kReleasePage.size()))
                .host()
                .toStdString();
        const std::string hosts =
            etc.write_file("hosts", "127.0.0.1 localhost\n" + address + " " + release_host + "\n");
        toolbox.setWorkingDirectory(QStringLiteral("/"));
        // An installed copy keeps its settings in the user's folder: this test's own.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           QString::fromStdString(config.path()));
        toolbox.setProcessEnvironment(environment);
        toolbox.start(QStringLiteral("unshare"),
                      {QStringLiteral("--mount"), QStringLiteral("--propagation"),
                       QStringLiteral("private"), QStringLiteral("sh"), QStringLiteral("-c"),
                       QStringLiteral("mount --bind \"$0\" /etc/hosts && exec \"$1\""),
                       QString::fromStdString(hosts), QString::fromStdString(program)});
        return wait_for_window_of(toolbox);
    }

    // Closes the window with the window manager's close and waits for the end.
    void close_and_wait(const QString& window)
    {
        press_keys_in(window, QStringLiteral("alt+F4"));
        ASSERT_TRUE(toolbox.waitForFinished(30000));
        EXPECT_EQ(toolbox.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(toolbox.exitCode(), 0);
    }

    // A loopback address of this test's own, so that runs side by side never meet.
    std::string address = "127." + std::to_string(1 + getpid() % 250) + "." +
                          std::to_string(getpid() / 250 % 250) + ".80";
    LoopbackServer server{LoopbackReply::ok(release_page("2.0")), address, 80};
    TempDir folder;
    TempDir etc;
    TempDir config;
    QProcess toolbox;
};

TEST_F(ShippedProgramUpdate, AskedThroughTheHelperTheOfferComesBeforeTheWindow)
{
    const QString box = start(/*with_helper=*/true);
    ASSERT_FALSE(box.isEmpty());
    EXPECT_EQ(window_name(box), QStringLiteral("程序已更新"));
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].substr(0, server.requests()[0].find("\r\n")),
              "GET /s/release HTTP/1.0");

    press_keys_in(box, QStringLiteral("Escape")); // No
    QString window;
    for (int i = 0; i < 600 && (window.isEmpty() || window == box); ++i) {
        QTest::qWait(100);
        window = wait_for_window_of(toolbox);
    }
    ASSERT_FALSE(window.isEmpty());
    ASSERT_NE(window, box) << "the window shows after No";
    close_and_wait(window);
}

// The package manager updates the copy it installed under /usr: that copy
// asks the release host nothing, though its helper is there.
TEST_F(ShippedProgramUpdate, AnInstalledCopyAsksTheReleaseHostNothing)
{
    const TempDir installed("/usr/lib");
    const QString window = start_in(installed, /*with_helper=*/true);
    ASSERT_FALSE(window.isEmpty());
    EXPECT_NE(window_name(window), QStringLiteral("程序已更新"));
    close_and_wait(window);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ShippedProgramUpdate, WithoutTheHelperNoBoxAndTheWindowShows)
{
    const QString window = start(/*with_helper=*/false);
    ASSERT_FALSE(window.isEmpty());
    EXPECT_NE(window_name(window), QStringLiteral("程序已更新"));
    close_and_wait(window);
    EXPECT_TRUE(server.requests().empty());
}

// The server takes the request and never answers: the window shows, closing
// ends the program at once, and the helper it started goes with it.
TEST_F(ShippedProgramUpdate, SilentServerClosingEndsTheProgramAndItsHelper)
{
    LoopbackReply silent;
    silent.never_answer = true;
    server.set_default(silent);

    const QString window = start(/*with_helper=*/true);
    ASSERT_FALSE(window.isEmpty());
    EXPECT_NE(window_name(window), QStringLiteral("程序已更新"));
    const auto program = static_cast<pid_t>(toolbox.processId());
    std::vector<pid_t> helpers;
    for (int i = 0; i < 500 && helpers.empty(); ++i) {
        QTest::qWait(10);
        helpers = children_named(program, kFetchProgram);
    }
    ASSERT_EQ(helpers.size(), 1u) << "the helper waits for the server";
    ASSERT_EQ(server.requests().size(), 1u);

    QElapsedTimer closing;
    closing.start();
    close_and_wait(window);
    // Well before the helper's own 10 s limit would have ended it.
    EXPECT_LT(closing.elapsed(), 8000);
    bool ended = false;
    for (int i = 0; i < 100 && !ended; ++i) {
        ended = has_ended(helpers[0]);
        if (!ended)
            QTest::qWait(10);
    }
    EXPECT_TRUE(ended) << "a helper of the program still runs 1 s after its end";
}

} // namespace
