// The settings file beside the program: which box each key fills at start,
// what the window's close writes, and how a footer with line breaks is kept.
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/lifecycle.hpp"
#include "settings/settings.hpp"
#include "host/charset.hpp"
#include "host/file_access.hpp"
#include "support/offline_host.hpp"
#include "support/temp_dir.hpp"
#include "window/control_names.hpp"

namespace {

class Settings : public ::testing::Test {
protected:
    Settings() : host(folder.path()) {}

    void write_file(std::string_view utf8) { folder.write_file("配置.ini", gbk(utf8)); }
    std::string file() const { return folder.read_file("配置.ini"); }

    TempDir folder;
    OfflineHost host;
};

} // namespace

TEST_F(Settings, PathIsTheProgramFolderAndTheFileName)
{
    EXPECT_EQ(SettingsPath(host), folder.path() + "/配置.ini");
}

TEST_F(Settings, CreationFillsEveryBoxFromItsKeyAndEmptiesTheMissingOnes)
{
    for (const SettingKey& key : kSettingKeys)
        host.control(key.box).content = "design content";
    write_file("[配置]\r\n优惠代码=abc\r\n金额= \"1.50\" \r\n"
               "[日志助手配置]\r\n老数据2='旧'\r\n新数据3=新的  说明\r\n日志版权信息=脚注\r\n");

    OnWindowCreated(host, std::nullopt);

    const std::map<std::string_view, Text> expected{
        {control::优惠代码, "abc"},       {control::邮箱, ""},
        {control::金额, "1.50"},          {control::说明, ""},
        {control::老数据1, ""},           {control::老数据2, gbk("旧")},
        {control::老数据3, ""},           {control::新数据1, ""},
        {control::新数据2, ""},           {control::新数据3, gbk("新的  说明")},
        {control::我的版权, gbk("脚注")},
    };
    for (const auto& [box, value] : expected)
        EXPECT_EQ(host.control(box).content, value) << box;
}

TEST_F(Settings, ClosingWritesOnlyThePromotionCode)
{
    host.control(control::优惠代码).content = "code 1";
    host.control(control::邮箱).content = "unsaved@example.com";

    OnWindowDestroying(host);
    EXPECT_EQ(file(), gbk("[配置]\r\n优惠代码=code 1\r\n"));

    host.control(control::优惠代码).content = "";
    OnWindowDestroying(host);
    EXPECT_EQ(file(), gbk("[配置]\r\n优惠代码=\r\n")) << "an emptied code keeps its key";
}

TEST_F(Settings, SavedGroupsAreWrittenInTheirOrderIntoTheirSections)
{
    int n = 0;
    for (const SettingKey& key : kSettingKeys)
        host.control(key.box).content = "v" + std::to_string(++n);
    save_settings(host, SettingGroup::PromotionCode);
    save_settings(host, SettingGroup::Journal);
    save_settings(host, SettingGroup::Payment);

    EXPECT_EQ(file(), gbk("[配置]\r\n优惠代码=v1\r\n邮箱=v2\r\n金额=v3\r\n说明=v4\r\n"
                          "[日志助手配置]\r\n老数据1=v5\r\n老数据2=v6\r\n老数据3=v7\r\n"
                          "新数据1=v8\r\n新数据2=v9\r\n新数据3=v10\r\n日志版权信息=v11\r\n"));
}

TEST_F(Settings, AFooterWithLineBreaksComesBackWholeAndLeavesTheOtherKeysAlone)
{
    const std::vector<Text> footers{
        gbk("第一行\r\n第二行\r\n"), gbk("\r\n以换行开头"),   "back\\slash\r\nand \\r written out",
        "\\=looks like the mark",    gbk("末尾有空格 \r\n "), gbk("单行的脚注"),
    };
    for (const Text& footer : footers) {
        SCOPED_TRACE(footer);
        host.control(control::老数据1).content = "before";
        host.control(control::我的版权).content = footer;
        host.control(control::新数据3).content = "after";
        save_settings(host, SettingGroup::Journal);
        for (const SettingKey& key : kSettingKeys)
            host.control(key.box).content = "stale";

        OnWindowCreated(host, std::nullopt);
        EXPECT_EQ(host.control(control::我的版权).content, footer);
        EXPECT_EQ(host.control(control::老数据1).content, "before");
        EXPECT_EQ(host.control(control::新数据3).content, "after");
    }
}

TEST_F(Settings, SingleLineFootersAndOlderFilesUseThePlainFormat)
{
    host.control(control::我的版权).content = gbk("我的 脚注");
    save_settings(host, SettingGroup::Journal);
    EXPECT_NE(file().find(gbk("日志版权信息=我的 脚注\r\n")), std::string::npos);

    // A file written before footers could hold line breaks: a backslash in
    // it is an ordinary character.
    write_file("[日志助手配置]\r\n日志版权信息=C:\\r\\n 路径\r\n");
    OnWindowCreated(host, std::nullopt);
    EXPECT_EQ(host.control(control::我的版权).content, gbk("C:\\r\\n 路径"));
}

TEST_F(Settings, AValueTooLongForTheBoxSurvivesAStartAndCloseWhole)
{
    // 20,000 bytes of double-byte characters: the box gets only their start.
    Text code;
    while (code.size() < 20000)
        code += gbk("优惠");
    folder.write_file("配置.ini", gbk("[配置]\r\n优惠代码=") + code + "\r\n");
    const std::string before = file();

    OnWindowCreated(host);
    const Text shown = host.control(control::优惠代码).content;
    EXPECT_LE(shown.size(), 10239u);
    EXPECT_EQ(shown.size() % 2, 0u) << "cut between two characters";
    EXPECT_TRUE(code.starts_with(shown));
    OnWindowDestroying(host);
    EXPECT_EQ(file(), before);

    // Once the seller changes it, the box's value is what is saved.
    host.control(control::优惠代码).content = shown + "x";
    OnWindowDestroying(host);
    EXPECT_EQ(file(), gbk("[配置]\r\n优惠代码=") + shown + "x\r\n");
}

// Two copies of the program in one folder: each writes back only the keys it
// changed, so closing one never undoes what the other saved meanwhile.
TEST_F(Settings, TwoCopiesInOneFolderKeepEachOthersChanges)
{
    write_file("[配置]\r\n优惠代码=old\r\n邮箱=old@shop.cn\r\n");
    OfflineHost other(folder.path());
    OnWindowCreated(host);
    OnWindowCreated(other);

    host.control(control::优惠代码).content = "mine";
    host.control(control::说明).content = "typed, never saved";
    OnWindowDestroying(host);
    other.control(control::邮箱).content = "new@shop.cn";
    save_settings(other, SettingGroup::Payment);
    OnWindowDestroying(other);

    EXPECT_EQ(file(), gbk("[配置]\r\n优惠代码=mine\r\n邮箱=new@shop.cn\r\n金额=\r\n说明=\r\n"));

    // The key both changed holds what was saved last.
    OnWindowCreated(host);
    OnWindowCreated(other);
    host.control(control::优惠代码).content = "first";
    other.control(control::优惠代码).content = "second";
    OnWindowDestroying(host);
    OnWindowDestroying(other);
    EXPECT_EQ(file(), gbk("[配置]\r\n优惠代码=second\r\n邮箱=new@shop.cn\r\n金额=\r\n说明=\r\n"));
}

// A file too large to read is named once, when the program first meets it
// (at start, or at a save when it grew meanwhile), and is never written over:
// no box at every save after.
TEST_F(Settings, AFileTooLargeToReadIsToldOnceAndLeftAsItIs)
{
    for (const bool grows_after_start : {false, true}) {
        SCOPED_TRACE(grows_after_start ? "grows after the start" : "too large at start");
        OfflineHost copy(folder.path());
        write_file("[配置]\r\n优惠代码=kept\r\n");
        const auto grow = [&] {
            ASSERT_EQ(truncate(SettingsPath(copy).c_str(), kMaxStoredFileBytes + 1), 0);
        };
        if (!grows_after_start)
            grow();
        OnWindowCreated(copy);
        if (grows_after_start)
            grow();
        struct stat before {};
        ASSERT_EQ(stat(SettingsPath(copy).c_str(), &before), 0);

        copy.control(control::优惠代码).content = "typed";
        copy.control(control::邮箱).content = "me@shop.cn";
        EXPECT_FALSE(save_settings(copy, SettingGroup::Payment));
        OnWindowDestroying(copy);
        OnWindowDestroying(copy);

        ASSERT_EQ(copy.message_boxes.size(), 1u);
        EXPECT_EQ(copy.message_boxes[0].text,
                  gbk("配置文件太大，无法读取，已原样保留，设置不会写入：" + SettingsPath(copy)));
        EXPECT_EQ(copy.message_boxes[0].caption, gbk("配置未读取"));
        EXPECT_EQ(copy.message_boxes[0].buttons, MessageButtons::Ok);
        struct stat after {};
        ASSERT_EQ(stat(SettingsPath(copy).c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec) << "the file was written";
    }
}

// The seven journal keys go into the file as one update: one wait for a lock
// held elsewhere, not one per key.
TEST_F(Settings, ASaveIsOneUpdateOfTheFile)
{
    write_file("[配置]\r\n优惠代码=x\r\n");
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, folder.path().c_str(), IN_MOVED_TO), 0);
    int n = 0;
    for (const SettingKey& key : kSettingKeys)
        host.control(key.box).content = "v" + std::to_string(++n);

    EXPECT_TRUE(save_settings(host, SettingGroup::Journal));

    int replaced = 0;
    alignas(inotify_event) char events[4096];
    ssize_t length = 0;
    while ((length = read(watch, events, sizeof events)) > 0)
        for (ssize_t at = 0; at < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            replaced += event->len > 0 && std::string_view(event->name) == "配置.ini";
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    close(watch);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(read_setting(host, kSettingKeys.back()), "v11");
}
