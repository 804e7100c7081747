// The program as a native Wayland client, on a real compositor (sway, run by
// tests/wayland/run_in_sway.sh). There is no pointer to inject: the window is
// driven by keys the compositor delivers (wtype), and the clipboard is read
// and set by other Wayland clients (wl-paste, wl-copy).
#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <unistd.h>

#include "host/charset.hpp"
#include "places/maker_places.hpp"
#include "platform/qt_desktop_text.hpp"
#include "replies/reply_texts.hpp"
#include "support/qt_app_fixture.hpp"
#include "support/qt_private_portal.hpp"
#include "window/control_names.hpp"
#include "window/control_table.hpp"

namespace {

constexpr int kPatienceMs = 10000;
// Enough presses to pass every control of the fullest page.
constexpr int kMostKeyPresses = 80;

// Runs a Wayland tool as the compositor's client; its standard output.
std::optional<QByteArray> run_tool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    if (!run_while_serving(tool, program, arguments))
        return std::nullopt;
    return tool.readAllStandardOutput();
}

// The compositor's windows, depth first: every node of its tree that holds
// a client's window.
void collect_views(const QJsonObject& node, std::vector<QJsonObject>& views)
{
    if (node.contains(QStringLiteral("pid")))
        views.push_back(node);
    for (const char* key : {"nodes", "floating_nodes"})
        for (const QJsonValue child : node.value(QLatin1String(key)).toArray())
            collect_views(child.toObject(), views);
}

// The compositor's record of the window of process `pid`; empty when it has none.
QJsonObject compositor_view(qint64 pid)
{
    const auto tree =
        run_tool(QStringLiteral("swaymsg"),
                 {QStringLiteral("-r"), QStringLiteral("-t"), QStringLiteral("get_tree")});
    if (!tree)
        return {};
    std::vector<QJsonObject> views;
    collect_views(QJsonDocument::fromJson(*tree).object(), views);
    for (const QJsonObject& view : views)
        if (view.value(QStringLiteral("pid")).toInteger() == pid)
            return view;
    return {};
}

// The shipped program (TOOLBOX_PROGRAM) copied alone into the folder; the
// path of the copy, or nothing when no program is named.
std::string copy_of_shipped_program(const TempDir& folder)
{
    const char* shipped = std::getenv("TOOLBOX_PROGRAM");
    if (shipped == nullptr)
        return {};
    std::string program = folder.file("toolbox");
    std::filesystem::copy_file(shipped, program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    return program;
}

// The compositor's record of the program's window once it has the keyboard;
// empty when none gets it within a minute or the program ends.
QJsonObject wait_for_focused_view(QProcess& program)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000 && program.state() == QProcess::Running) {
        QJsonObject view = compositor_view(program.processId());
        if (view.value(QStringLiteral("focused")).toBool())
            return view;
        program.waitForFinished(100);
    }
    return {};
}

QString program_id()
{
    return ui_text(maker::kProgramId);
}

class Wayland : public AppFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
            << "running on " << QGuiApplication::platformName().toStdString();
        start();
        ASSERT_TRUE(running());
        // The compositor gives a new window the keyboard.
        ASSERT_TRUE(has_keyboard()) << "the window never got the keyboard";
    }

    bool wait_until(const std::function<bool()>& reached)
    {
        QElapsedTimer timer;
        timer.start();
        while (!reached()) {
            if (timer.elapsed() > kPatienceMs)
                return false;
            process_events(20);
        }
        return true;
    }

    // One key (a name wtype knows), optionally with Ctrl, through the compositor.
    void key(const char* name, bool ctrl = false)
    {
        QStringList arguments;
        if (ctrl)
            arguments << QStringLiteral("-M") << QStringLiteral("ctrl");
        arguments << QStringLiteral("-k") << QLatin1String(name);
        if (ctrl)
            arguments << QStringLiteral("-m") << QStringLiteral("ctrl");
        QProcess wtype;
        ASSERT_TRUE(run_while_serving(wtype, QStringLiteral("wtype"), arguments))
            << "wtype " << name;
        // Each wtype is a keyboard of its own: the window gets the keyboard
        // back once that one is gone.
        ASSERT_TRUE(has_keyboard()) << "the window lost the keyboard after " << name;
        process_events(50);
    }

    bool has_keyboard()
    {
        return wait_until(
            [this] { return QGuiApplication::focusWindow() == window().windowHandle(); });
    }

    // Presses the key until the condition holds; false when it never does.
    bool press_until(const std::function<bool()>& reached, const char* name, bool ctrl = false)
    {
        for (int i = 0; i < kMostKeyPresses && !reached(); ++i) {
            key(name, ctrl);
            if (::testing::Test::HasFatalFailure())
                return false;
        }
        return reached();
    }

    bool has_focus_in(std::string_view name)
    {
        const QWidget* target = widget(name);
        for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w == target)
                return true;
        return false;
    }

    // Brings the control's page to the front with Ctrl+Tab and gives the
    // control the focus with Tab, as a keyboard user does.
    void reach_by_keyboard(std::string_view name)
    {
        auto* tabs = widget_as<QTabWidget>(control::选择夹1);
        ASSERT_NE(tabs, nullptr);
        ASSERT_TRUE(press_until([&] { return has_focus_in(control::选择夹1); }, "Tab"))
            << "Tab never reaches the tab control";
        ASSERT_TRUE(press_until([&] { return tabs->currentWidget()->isAncestorOf(widget(name)); },
                                "Tab", true))
            << "Ctrl+Tab never brings the page of " << name << " to the front";
        ASSERT_TRUE(press_until([&] { return QApplication::focusWidget() == widget(name); }, "Tab"))
            << "Tab never reaches " << name;
    }

    // The clipboard as another client pastes it; empty when nothing offers text.
    std::string read_wayland_clipboard()
    {
        const auto text = run_tool(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")});
        return text ? text->toStdString() : std::string{};
    }
};

const ReplyEntry& reply_of(std::string_view button)
{
    const auto replies = slimming_replies();
    return *std::find_if(replies.begin(), replies.end(),
                         [&](const ReplyEntry& entry) { return entry.control == button; });
}

} // namespace

TEST_F(Wayland, TheWindowKeepsItsFixedSizeAndIsKnownByTheProgramId)
{
    const QSize size = window().size();
    EXPECT_EQ(window().minimumSize(), window().maximumSize()) << "the window cannot be resized";
    const QJsonObject view = compositor_view(getpid());
    ASSERT_FALSE(view.isEmpty()) << "the compositor lists no window of this process";
    EXPECT_EQ(view.value(QStringLiteral("app_id")).toString(), program_id());
    EXPECT_EQ(view.value(QStringLiteral("name")).toString(), window().windowTitle());
    // A tiling compositor floats a window of fixed size instead of stretching it.
    EXPECT_EQ(view.value(QStringLiteral("type")).toString(), QStringLiteral("floating_con"));
    const QJsonObject geometry = view.value(QStringLiteral("geometry")).toObject();
    EXPECT_EQ(QSize(geometry.value(QStringLiteral("width")).toInt(),
                    geometry.value(QStringLiteral("height")).toInt()),
              size);
    EXPECT_EQ(window().size(), size);
}

TEST_F(Wayland, AReplyButtonPressedWithSpacePutsItsExactTextOnTheClipboard)
{
    const ReplyEntry& reply = reply_of(control::按钮3导航);
    ASSERT_NE(reply.text.find("\r\n"), std::string_view::npos)
        << "a reply of several lines shows the line breaks";
    reach_by_keyboard(control::按钮3导航);
    key("space");
    EXPECT_EQ(content(control::编辑框0), gbk(reply.text));
    const std::string expected = desktop_form(gbk(reply.text));
    std::string seen;
    EXPECT_TRUE(wait_until([&] { return (seen = read_wayland_clipboard()) == expected; }))
        << "the clipboard holds \"" << seen << "\"";
}

TEST_F(Wayland, PasteTakesTheTextAnotherClientCopied)
{
    QProcess copy;
    // wl-copy stays behind to serve the text until another client copies.
    copy.setStandardOutputFile(QProcess::nullDevice());
    copy.setStandardErrorFile(QProcess::nullDevice());
    ASSERT_TRUE(
        run_while_serving(copy, QStringLiteral("wl-copy"),
                          {QStringLiteral("--"), QStringLiteral("微信: 小美\n第二行 line")}));
    reach_by_keyboard(control::粘贴);
    key("space");
    EXPECT_TRUE(wait_until([&] {
        return content(control::编辑框0) == gbk("微信: 小美\r\n第二行 line");
    })) << "编辑框0 holds \""
        << desktop_form(content(control::编辑框0)) << "\"";
}

// The shipped program on its own: the compositor's close ends it with
// status 0, and its settings file appears beside it as on any desktop.
TEST(WaylandProgram, TheCompositorsCloseEndsItWithStatusZeroAndItSaves)
{
    TempDir folder;
    const std::string program = copy_of_shipped_program(folder);
    ASSERT_FALSE(program.empty()) << "TOOLBOX_PROGRAM names the program to start";

    QProcess toolbox;
    toolbox.setWorkingDirectory(QStringLiteral("/"));
    toolbox.start(QString::fromStdString(program), {});
    ASSERT_TRUE(toolbox.waitForStarted());

    const QJsonObject view = wait_for_focused_view(toolbox);
    ASSERT_TRUE(view.value(QStringLiteral("focused")).toBool())
        << "the program's window never got the focus";
    EXPECT_EQ(view.value(QStringLiteral("app_id")).toString(), program_id());

    EXPECT_TRUE(run_tool(QStringLiteral("swaymsg"), {QStringLiteral("kill")}));
    ASSERT_TRUE(toolbox.waitForFinished(30000));
    EXPECT_EQ(toolbox.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(toolbox.exitCode(), 0);
    EXPECT_EQ(folder.read_file("配置.ini"), gbk("[配置]\r\n优惠代码=\r\n"));
    // Nothing to warn about: the window does not try to place itself.
    const QString errors = QString::fromUtf8(toolbox.readAllStandardError());
    EXPECT_FALSE(errors.contains(QLatin1String("qt.qpa"))) << errors.toStdString();
    EXPECT_FALSE(errors.contains(QLatin1String("Wayland does not support")))
        << errors.toStdString();
}

namespace {

const QStringList kCtrlVTyped = {
    QStringLiteral("RemoteDesktop.NotifyKeyboardKeysym 65507 1"),
    QStringLiteral("RemoteDesktop.NotifyKeyboardKeysym 118 1"),
    QStringLiteral("RemoteDesktop.NotifyKeyboardKeysym 118 0"),
    QStringLiteral("RemoteDesktop.NotifyKeyboardKeysym 65507 0"),
};

// The shipped program in a folder with a reply whose placeholder is filled
// from 配置.ini; `settings` is what 配置.ini holds beyond the code.
void prepare_folder(const TempDir& folder, std::string_view settings = {})
{
    folder.write_file("配置.ini", gbk("[配置]\r\n优惠代码=VIP888\r\n" + std::string(settings)));
    folder.write_file("话术.ini",
                      gbk("[我的话术]\r\n标题1=专属暗号\r\n内容1=您的优惠码是{优惠代码}\r\n"));
}

// Starts the program on the session bus at `bus_address`.
void start_on_bus(QProcess& toolbox, const std::string& program, const QString& bus_address,
                  const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_address);
    toolbox.setProcessEnvironment(environment);
    toolbox.setWorkingDirectory(QStringLiteral("/"));
    toolbox.start(QString::fromStdString(program), arguments);
}

// Types "zsah" and Enter into the picker that has the keyboard; true once the
// filled reply is on the clipboard as another Wayland client pastes it.
bool pick_the_reply(QProcess& toolbox)
{
    if (!run_tool(QStringLiteral("wtype"), {QStringLiteral("zsah")}) ||
        !run_tool(QStringLiteral("wtype"), {QStringLiteral("-k"), QStringLiteral("Return")}))
        return false;
    std::string pasted;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < kPatienceMs && pasted != "您的优惠码是VIP888") {
        const auto text = run_tool(QStringLiteral("wl-paste"), {QStringLiteral("--no-newline")});
        pasted = text ? text->toStdString() : std::string{};
        toolbox.waitForFinished(100);
    }
    return pasted == "您的优惠码是VIP888";
}

void end(QProcess& toolbox)
{
    toolbox.terminate();
    ASSERT_TRUE(toolbox.waitForFinished(30000));
    EXPECT_EQ(toolbox.exitCode(), 0);
}

} // namespace

// Where nothing may type for the program (a native Wayland session), --pick
// opens the picker of a program started for it, hidden; the typed search and
// Enter leave the reply, its placeholder filled, on the clipboard as another
// Wayland client pastes it.
TEST(WaylandProgram, PickThenEnterLeavesTheFilledReplyOnTheClipboard)
{
    TempDir folder;
    const std::string program = copy_of_shipped_program(folder);
    ASSERT_FALSE(program.empty()) << "TOOLBOX_PROGRAM names the program to start";
    prepare_folder(folder);

    QProcess toolbox;
    toolbox.setWorkingDirectory(QStringLiteral("/"));
    toolbox.start(QString::fromStdString(program), {QStringLiteral("--pick")});
    ASSERT_TRUE(toolbox.waitForStarted());
    const QJsonObject picker = wait_for_focused_view(toolbox);
    ASSERT_TRUE(picker.value(QStringLiteral("focused")).toBool())
        << "the picker never got the keyboard";

    EXPECT_TRUE(pick_the_reply(toolbox));
    EXPECT_EQ(toolbox.state(), QProcess::Running) << "the program runs on, hidden";
    end(toolbox);
}

// Where the desktop's portals allow it: the seller's key from 配置.ini is
// offered to the desktop, the desktop's press opens the picker of the program
// running hidden, and Enter types Ctrl+V through the portal; the desktop's
// leave to type is kept and offered at the next start.
TEST(WaylandPortals, TheDesktopsKeyOpensThePickerAndEnterPastesThroughThePortal)
{
    TempDir folder;
    const std::string program = copy_of_shipped_program(folder);
    ASSERT_FALSE(program.empty()) << "TOOLBOX_PROGRAM names the program to start";
    prepare_folder(folder, "\r\n[话术选择框]\r\n快捷键=Ctrl+Alt+J\r\n");
    PrivatePortal portal(PrivatePortal::Mode::Allow);
    ASSERT_TRUE(portal.ready());

    QProcess toolbox;
    start_on_bus(toolbox, program, portal.address(), {QStringLiteral("--hidden")});
    ASSERT_TRUE(toolbox.waitForStarted());
    EXPECT_EQ(portal.wait_for_call(QStringLiteral("GlobalShortcuts.BindShortcuts")),
              QStringLiteral("GlobalShortcuts.BindShortcuts pick CTRL+ALT+j"));
    EXPECT_EQ(portal.wait_for_call(QStringLiteral("RemoteDesktop.SelectDevices")),
              QStringLiteral("RemoteDesktop.SelectDevices types=1 persist_mode=2 restore_token="));
    ASSERT_FALSE(portal.wait_for_call(QStringLiteral("RemoteDesktop.Start")).isEmpty());
    EXPECT_TRUE(compositor_view(toolbox.processId()).isEmpty()) << "started hidden";

    portal.press_bound_key();
    const QJsonObject picker = wait_for_focused_view(toolbox);
    ASSERT_TRUE(picker.value(QStringLiteral("focused")).toBool())
        << "the desktop's key never opened the picker";
    EXPECT_TRUE(pick_the_reply(toolbox));
    ASSERT_FALSE(portal.wait_for_call(kCtrlVTyped.last()).isEmpty())
        << "nothing typed through the portal";
    EXPECT_EQ(portal.calls().filter(QStringLiteral("NotifyKeyboard")), kCtrlVTyped);
    end(toolbox);
    const std::string settings = folder.read_file("配置.ini");
    EXPECT_NE(settings.find(gbk("[粘贴授权]\r\nrestore_token=stand-in-token-1")), std::string::npos)
        << settings;

    QProcess again;
    start_on_bus(again, program, portal.address(), {QStringLiteral("--hidden")});
    ASSERT_TRUE(again.waitForStarted());
    QString offered;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            offered = portal.calls().filter(QStringLiteral("SelectDevices")).value(1);
            return !offered.isEmpty();
        },
        kPatienceMs));
    EXPECT_EQ(offered, QStringLiteral("RemoteDesktop.SelectDevices types=1 persist_mode=2 "
                                      "restore_token=stand-in-token-1"));
    end(again);
}

// Where the portal refuses, stays silent or is missing, --pick still opens
// the picker at once and Enter leaves the reply on the clipboard; nothing is
// typed.
class WaylandWithoutTyping : public ::testing::TestWithParam<PrivatePortal::Mode> {};

TEST_P(WaylandWithoutTyping, PickThenEnterLeavesTheReplyOnTheClipboardAndTypesNothing)
{
    TempDir folder;
    const std::string program = copy_of_shipped_program(folder);
    ASSERT_FALSE(program.empty()) << "TOOLBOX_PROGRAM names the program to start";
    prepare_folder(folder);
    PrivatePortal portal(GetParam());
    ASSERT_TRUE(portal.ready());

    QProcess toolbox;
    start_on_bus(toolbox, program, portal.address(), {QStringLiteral("--pick")});
    ASSERT_TRUE(toolbox.waitForStarted());
    const QJsonObject picker = wait_for_focused_view(toolbox);
    ASSERT_TRUE(picker.value(QStringLiteral("focused")).toBool())
        << "the picker never got the keyboard";
    EXPECT_TRUE(pick_the_reply(toolbox));
    EXPECT_EQ(toolbox.state(), QProcess::Running) << "the program runs on, hidden";
    EXPECT_EQ(portal.calls().filter(QStringLiteral("NotifyKeyboard")), QStringList());
    end(toolbox);
}

INSTANTIATE_TEST_SUITE_P(Portals, WaylandWithoutTyping,
                         ::testing::Values(PrivatePortal::Mode::Refuse, PrivatePortal::Mode::Silent,
                                           PrivatePortal::Mode::Missing),
                         [](const auto& info) {
                             switch (info.param) {
                             case PrivatePortal::Mode::Refuse: return std::string("Refused");
                             case PrivatePortal::Mode::Silent: return std::string("Silent");
                             default: return std::string("Missing");
                             }
                         });
