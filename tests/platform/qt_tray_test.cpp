// The tray icon on the X display, with a real tray (trayer) beside the
// window: its menu does what it says, closing the window keeps the program
// in the tray only when the seller chose so (and saves as closing does), the
// choice is kept in 配置.ini, and 开机时启动 writes and removes the autostart
// entry. Without a tray, closing ends the program as it always has.
#include <QAction>
#include <QElapsedTimer>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <functional>
#include <memory>

#include "companion/autostart.hpp"
#include "host/charset.hpp"
#include "platform/qt_companion.hpp"
#include "platform/qt_main_window.hpp"
#include "platform/qt_material_window.hpp"
#include "platform/qt_reply_library.hpp"
#include "platform/qt_tray.hpp"
#include "support/qt_app_fixture.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"
#include "window/control_names.hpp"

namespace {

bool wait_until(const std::function<bool()>& done, int milliseconds = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QTest::qWait(50);
    }
    return true;
}

// A tray on the display for the life of the object.
class TrayHost {
public:
    TrayHost()
    {
        trayer_.start(QStringLiteral("trayer"),
                      {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                       QStringLiteral("right"), QStringLiteral("--widthtype"),
                       QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("120"),
                       QStringLiteral("--height"), QStringLiteral("24")});
    }
    ~TrayHost()
    {
        trayer_.kill();
        trayer_.waitForFinished();
        wait_until([] { return !Tray::available(); });
    }
    TrayHost(const TrayHost&) = delete;
    TrayHost& operator=(const TrayHost&) = delete;

    bool up() { return trayer_.waitForStarted() && wait_until(&Tray::available); }

private:
    QProcess trayer_;
};

class TrayIcon : public AppFixture {
protected:
    // The program started with a tray beside it, and its tray icon.
    void start_with_tray()
    {
        tray_host_ = std::make_unique<TrayHost>();
        ASSERT_TRUE(tray_host_->up()) << "trayer gave the display no tray";
        start();
        tray_ = make_tray(program());
        ASSERT_NE(tray_, nullptr);
    }

    QAction* entry(std::string_view caption)
    {
        for (QAction* action : tray_->menu().actions())
            if (action->text() == QString::fromUtf8(caption.data(), caption.size()))
                return action;
        ADD_FAILURE() << "no tray menu entry " << caption;
        return nullptr;
    }

    // The window manager closes the window, as its close box does.
    void close_by_window_manager()
    {
        QProcess::execute(QStringLiteral("wmctrl"), {QStringLiteral("-i"), QStringLiteral("-c"),
                                                     QString::number(window().winId())});
    }

    TempDir config_;
    ScopedEnv config_home_{"XDG_CONFIG_HOME", config_.path()};
    std::unique_ptr<TrayHost> tray_host_;
    std::unique_ptr<Tray> tray_;
};

} // namespace

TEST_F(TrayIcon, WithoutATrayThereIsNoneAndClosingEndsTheProgramAsAlways)
{
    start();
    ASSERT_FALSE(Tray::available()) << "the plain test display has no tray";
    EXPECT_EQ(make_tray(program()), nullptr);
    QSignalSpy closing(&window(), &MainWindow::closing);
    close_by_window_manager();
    EXPECT_TRUE(wait_until([&] { return closing.count() == 1; }));
}

TEST_F(TrayIcon, ItsMenuShowsTheWindowOpensTheLibraryAndQuits)
{
    start_with_tray();
    QSignalSpy closing(&window(), &MainWindow::closing);
    EXPECT_FALSE(entry("关闭窗口时留在托盘")->isChecked()) << "off until the seller chooses";
    EXPECT_FALSE(entry("开机时启动")->isChecked());

    entry("话术库")->trigger();
    EXPECT_TRUE(wait_until([&] { return program().reply_library().library_window().isVisible(); }));
    program().reply_library().library_window().close();
    entry("素材库")->trigger();
    EXPECT_TRUE(wait_until([&] { return program().material_window().isVisible(); }));
    program().material_window().close();

    window().hide();
    entry("显示窗口")->trigger();
    EXPECT_TRUE(wait_until([&] { return window().isVisible(); }));

    // Off, the close box ends the program as it always has.
    close_by_window_manager();
    EXPECT_TRUE(wait_until([&] { return closing.count() == 1; }));
}

TEST_F(TrayIcon, KeptInTheTrayTheCloseBoxHidesTheWindowAndSavesAsClosingDoes)
{
    start_with_tray();
    QSignalSpy closing(&window(), &MainWindow::closing);
    entry("关闭窗口时留在托盘")->trigger();
    host().finish_ini_writes();
    EXPECT_NE(settings_file().find(gbk("[托盘]\r\n关闭窗口时留在托盘=1\r\n")), std::string::npos)
        << settings_file();

    set_content(control::优惠代码, "vip8888");
    close_by_window_manager();
    ASSERT_TRUE(wait_until([&] { return !window().isVisible(); }));
    host().finish_ini_writes();
    EXPECT_EQ(closing.count(), 0) << "the program runs on";
    EXPECT_NE(settings_file().find(gbk("优惠代码=vip8888")), std::string::npos) << settings_file();

    entry("显示窗口")->trigger();
    EXPECT_TRUE(wait_until([&] { return window().isVisible(); }));
    // 退出 ends it whatever the choice.
    entry("退出")->trigger();
    EXPECT_TRUE(wait_until([&] { return closing.count() == 1; }));

    // The choice is there at the next start.
    tray_.reset();
    restart();
    tray_ = make_tray(program());
    ASSERT_NE(tray_, nullptr);
    EXPECT_TRUE(entry("关闭窗口时留在托盘")->isChecked());
}

TEST_F(TrayIcon, StartingWithTheSessionWritesAndRemovesTheAutostartEntry)
{
    start_with_tray();
    const std::string entry_file = companion::autostart_entry_path();
    entry("开机时启动")->trigger();
    EXPECT_TRUE(std::filesystem::exists(entry_file));
    EXPECT_EQ(QProcess::execute(QStringLiteral("desktop-file-validate"),
                                {QString::fromStdString(entry_file)}),
              0);
    entry("开机时启动")->trigger();
    EXPECT_FALSE(std::filesystem::exists(entry_file));
    EXPECT_FALSE(entry("开机时启动")->isChecked());
}

TEST_F(TrayIcon, AnAutostartEntryThatCannotBeWrittenIsSaidAndLeftUnchecked)
{
    config_.write_file("autostart", "a file where the folder should be");
    start_with_tray();
    entry("开机时启动")->trigger();
    EXPECT_FALSE(entry("开机时启动")->isChecked());
    QMessageBox* box = nullptr;
    EXPECT_TRUE(wait_until([&] {
        box = window().findChild<QMessageBox*>();
        return box != nullptr;
    }));
    if (box) {
        EXPECT_TRUE(box->text().startsWith(QStringLiteral("无法更改开机时启动的设置：")))
            << box->text().toStdString();
    }
}
