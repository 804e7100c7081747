// The settings file beside the program: which box each key fills at start,
// what the window's close writes, and how a footer with line breaks is kept.
#include <gtest/gtest.h>

#include "app/lifecycle.hpp"
#include "settings/settings.hpp"
#include "host/charset.hpp"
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
