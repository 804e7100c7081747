// Start and close of the program with the settings file beside it, on the
// real X display; and the shipped program itself, started as a user starts it.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <csignal>
#include <filesystem>
#include <sys/stat.h>

#include "settings/settings.hpp"
#include "host/charset.hpp"
#include "support/folder_lock_holder.hpp"
#include "support/qt_app_fixture.hpp"
#include "support/scoped_env.hpp"
#include "window/control_names.hpp"
#include "test_places.hpp"

namespace {

using Lifecycle = AppFixture;

std::vector<std::string_view> setting_boxes()
{
    std::vector<std::string_view> boxes;
    boxes.reserve(kSettingKeys.size());
    for (const SettingKey& key : kSettingKeys)
        boxes.push_back(key.box);
    return boxes;
}

// The shipped program copied alone into the folder, with `settings` as the
// 配置.ini beside it; the path of the copy.
std::string copy_of_program(const TempDir& folder, const Text& settings)
{
    std::string program = folder.file("toolbox");
    std::filesystem::copy_file(TOOLBOX_PROGRAM, program);
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);
    folder.write_file("配置.ini", settings);
    return program;
}

} // namespace

TEST_F(Lifecycle, FirstStartShowsEmptyBoxesAndClosingCreatesTheFileWithTheCodeAlone)
{
    start();
    for (std::string_view box : setting_boxes())
        EXPECT_EQ(content(box), "") << box;
    EXPECT_FALSE(settings_file_exists()) << "nothing is written before the window closes";

    close();
    EXPECT_EQ(settings_file(), gbk("[配置]\r\n优惠代码=\r\n"));
}

TEST_F(Lifecycle, BoxesShowWhatTheFileHoldsWithoutBlanksAndQuotes)
{
    write_settings(
        gbk("; written by hand\r\n[配置]\r\n优惠代码=  ab12  \r\n邮箱=\"me@example.com\"\r\n"
            "\r\n[日志助手配置]\r\n老数据1='旧词'\r\n无等号的行\r\n新数据1=\r\n"));
    start();
    EXPECT_EQ(content(control::优惠代码), "ab12");
    EXPECT_EQ(content(control::邮箱), "me@example.com");
    EXPECT_EQ(content(control::老数据1), gbk("旧词"));
    for (std::string_view box :
         {control::金额, control::说明, control::新数据1, control::老数据2, control::我的版权})
        EXPECT_EQ(content(box), "") << box;
}

TEST_F(Lifecycle, TypedPromotionCodeIsKeptByClosingAndUnsavedFieldsAreNot)
{
    write_settings(gbk("[配置]\r\n优惠代码=old\r\n金额=9\r\n"));
    start();
    set_content(control::优惠代码, "");
    type_text(control::优惠代码, "new1");
    set_content(control::金额, "100");
    restart();
    EXPECT_EQ(content(control::优惠代码), "new1");
    EXPECT_EQ(content(control::金额), "9");

    set_content(control::优惠代码, "");
    restart();
    EXPECT_EQ(content(control::优惠代码), "");
    EXPECT_NE(settings_file().find(gbk("优惠代码=\r\n")), std::string::npos);
}

TEST_F(Lifecycle, AFooterTypedOverSeveralLinesComesBackWhole)
{
    start();
    type_text(control::我的版权, "——小美");
    set_content(control::我的版权, content(control::我的版权) + gbk("\r\n微信: xm"));
    click(control::按钮36);
    restart();
    EXPECT_EQ(content(control::我的版权), gbk("——小美\r\n微信: xm"));
}

// An installed copy: its folder holds no write bit, so the settings live in
// the user's folder; when that cannot be written either, each save says so
// in a box with one button, and the file keeps what it had.
TEST_F(Lifecycle, AReadOnlyProgramFolderSavesInTheUsersFolderAndTellsWhenItCannot)
{
    TempDir home;
    const ScopedEnv home_env("HOME", home.path());
    const ScopedEnv config_env("XDG_CONFIG_HOME", std::nullopt);
    const std::string user_folder = home.file(".config/example.talvano.toolbox");
    const std::string user_file = user_folder + "/配置.ini";
    chmod(folder().path().c_str(), 0555);

    start();
    type_text(control::优惠代码, "in home");
    close();
    const std::string saved = gbk("[配置]\r\n优惠代码=in home\r\n");
    EXPECT_EQ(home.read_file(".config/example.talvano.toolbox/配置.ini"), saved);
    EXPECT_TRUE(message_boxes().empty());
    EXPECT_FALSE(settings_file_exists());

    chmod(user_folder.c_str(), 0555);
    start();
    EXPECT_EQ(content(control::优惠代码), "in home");
    set_content(control::邮箱, "me@example.com");
    click(control::按钮3);
    close();

    ASSERT_EQ(message_boxes().size(), 2u) << "one for 保存配置, one for the close";
    for (const SeenMessageBox& box : message_boxes()) {
        EXPECT_EQ(box.text, gbk("无法写入配置文件：\r\n" + user_file + "\r\n刚才的设置没有保存。"));
        EXPECT_EQ(box.caption, gbk("配置未保存"));
        EXPECT_EQ(box.buttons, std::vector<std::string>{"确定"});
    }
    EXPECT_EQ(home.read_file(".config/example.talvano.toolbox/配置.ini"), saved);
}

// Another program holds the settings folder's lock: the save buttons do not
// wait for it; their saves land in their order once it is free, and closing
// waits for them.
TEST_F(Lifecycle, SavesUnderALockHeldElsewhereLandLaterInTheirOrder)
{
    start();
    FolderLockHolder holder(folder().path());
    ASSERT_TRUE(holder.locked());
    set_content(control::老数据1, gbk("旧词"));
    click(control::按钮36);
    set_content(control::邮箱, "first@shop.cn");
    click(control::按钮3);
    set_content(control::邮箱, "second@shop.cn");
    click(control::按钮3);
    EXPECT_FALSE(settings_file_exists()) << "nothing can be written while the lock is held";
    holder.release();

    close();
    EXPECT_TRUE(message_boxes().empty());
    EXPECT_EQ(settings_file(),
              gbk("[日志助手配置]\r\n老数据1=旧词\r\n老数据2=\r\n老数据3=\r\n新数据1=\r\n"
                  "新数据2=\r\n新数据3=\r\n日志版权信息=\r\n"
                  "[配置]\r\n邮箱=second@shop.cn\r\n金额=\r\n说明=\r\n优惠代码=\r\n"));
}

// The shipped program: started with no arguments from another folder, it
// works in its own folder, keeps 配置.ini there and ends with status 0 when
// its window is closed.
TEST(ShippedProgram, RunsInItsOwnFolderAndEndsWithStatusZero)
{
    TempDir folder;
    const std::string program = copy_of_program(folder, gbk("[配置]\r\n优惠代码=kept\r\n"));

    QProcess toolbox;
    toolbox.setWorkingDirectory(QStringLiteral("/"));
    toolbox.start(QString::fromStdString(program), {});
    ASSERT_TRUE(toolbox.waitForStarted());

    // Its window appears, then the window manager's close asks it to end.
    const QString window = wait_for_window_of(toolbox);
    ASSERT_FALSE(window.isEmpty());
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window,
                       QStringLiteral("key"), QStringLiteral("--clearmodifiers"),
                       QStringLiteral("alt+F4")});

    ASSERT_TRUE(toolbox.waitForFinished(30000));
    EXPECT_EQ(toolbox.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(toolbox.exitCode(), 0);
    EXPECT_EQ(folder.read_file("配置.ini"), gbk("[配置]\r\n优惠代码=kept\r\n"));
    EXPECT_FALSE(std::filesystem::exists("/配置.ini"));
}

// Logout and shutdown end the program with SIGTERM: it saves what closing
// saves (here the promotion code's key, missing from the file), then ends as
// closing ends it.
TEST(ShippedProgram, SigtermSavesWhatClosingSavesThenEndsWithStatusZero)
{
    TempDir folder;
    const std::string program = copy_of_program(folder, gbk("[配置]\r\n邮箱=me@shop.cn\r\n"));

    QProcess toolbox;
    toolbox.start(QString::fromStdString(program), {});
    ASSERT_TRUE(toolbox.waitForStarted());
    ASSERT_FALSE(wait_for_window_of(toolbox).isEmpty());
    kill(static_cast<pid_t>(toolbox.processId()), SIGTERM);

    ASSERT_TRUE(toolbox.waitForFinished(30000));
    EXPECT_EQ(toolbox.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(toolbox.exitCode(), 0);
    EXPECT_EQ(folder.read_file("配置.ini"), gbk("[配置]\r\n邮箱=me@shop.cn\r\n优惠代码=\r\n"));
}
