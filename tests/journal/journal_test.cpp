#include "journal/journal.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <tuple>
#include <vector>

#include "journal/journal.hpp"
#include "host/charset.hpp"
#include "journal/journal_phrases.hpp"
#include "settings/settings.hpp"
#include "support/recording_host.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"
#include "window/handler_registry.hpp"
#include "window/control_names.hpp"

namespace {

// The boxes of one rewrite, as UTF-8 in the test, GBK in the host.
struct RewriteCase {
    ControlName name;
    std::string text;
    std::vector<std::pair<std::string, std::string>> pairs; // up to three, in order
    std::string footer;
    std::string expected;
    int presses = 1;
};

// Test names and failure messages show the case's name, not its bytes.
void PrintTo(const RewriteCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string repeated(const std::string& piece, int times)
{
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

void fill(RecordingHost& host, const RewriteCase& c)
{
    host.control(control::编辑框0).content = gbk(c.text);
    for (std::size_t i = 0; i < journal::kPhrasePairs.size(); ++i) {
        const bool given = i < c.pairs.size();
        host.control(journal::kPhrasePairs[i].old_box).content = given ? gbk(c.pairs[i].first) : "";
        host.control(journal::kPhrasePairs[i].new_box).content =
            given ? gbk(c.pairs[i].second) : "";
    }
    host.control(control::我的版权).content = gbk(c.footer);
}

class Rewrite : public testing::TestWithParam<RewriteCase> {};

TEST_P(Rewrite, GivesTheExpectedText)
{
    const RewriteCase& c = GetParam();
    RecordingHost host;
    fill(host, c);
    for (int i = 0; i < c.presses; ++i)
        journal::replace_phrases(host);
    EXPECT_EQ(host.control(control::编辑框0).content, gbk(c.expected));
    EXPECT_EQ(host.clipboard_writes, 0);
    EXPECT_TRUE(host.control(control::编辑框0).visible);
}

const std::string k200(repeated("ab,", 200));

INSTANTIATE_TEST_SUITE_P(
    Journal, Rewrite,
    testing::Values(
        RewriteCase{"NothingToDo", "原文 text\r\n第二行", {}, "", "原文 text\r\n第二行"},
        RewriteCase{"EmptyBoxGetsFooter", "", {{"a", "b"}}, "——我的店", "——我的店"},
        RewriteCase{"LatinInAnyCase", "Abc aBC abc ABC", {{"abc", "XyZ"}}, "", "XyZ XyZ XyZ XyZ"},
        RewriteCase{"CapitalPhraseMatchesSmall", "weixin WeiXin", {{"WEIXIN", "vx"}}, "", "vx vx"},
        RewriteCase{"ChineseExactOnly",
                    "我在减肥，减肥贴好用",
                    {{"减肥", "瘦身"}},
                    "",
                    "我在瘦身，瘦身贴好用"},
        // 啊阿 is B0 A1 B0 A2; “ is A1 B0, found only across the two characters.
        RewriteCase{"NotAcrossCharacters", "啊阿", {{"“", "X"}}, "", "啊阿"},
        // 丂 is 81 41: its second byte is an 'A' but never the start of a match.
        RewriteCase{"NotInsideCharacter", "丂a", {{"A", "b"}}, "", "丂b"},
        RewriteCase{"EmptyNewDeletes", "买QQ123联系QQ123", {{"QQ123", ""}}, "", "买联系"},
        RewriteCase{"ReplacementContainsPhrase", "ab-ab", {{"ab", "abab"}}, "", "abab-abab"},
        RewriteCase{
            "LaterPairWorksOnEarlierResult", "加微信x", {{"x", "yz"}, {"Z", "W"}}, "", "加微信yW"},
        RewriteCase{"PairsRunInOrder", "ab", {{"a", "b"}, {"b", "a"}, {"", "q"}}, "", "aa"},
        RewriteCase{"FooterJoinedWithNothingBetween",
                    "正文",
                    {},
                    "\r\n——小美的店\r\n微信: xm",
                    "正文\r\n——小美的店\r\n微信: xm"},
        RewriteCase{"FooterAppendedEachPress", "t", {}, "[F]", "t[F][F][F]", 3},
        RewriteCase{"AtMost200PerPress",
                    repeated("ab,", 201),
                    {{"AB", "c"}},
                    "",
                    repeated("c,", 200) + "ab,"},
        RewriteCase{"SecondPressTakesTheRest",
                    repeated("ab,", 201),
                    {{"ab", "c"}},
                    "|",
                    repeated("c,", 200) + "c,||",
                    2},
        RewriteCase{"LimitCountsEachPairApart",
                    k200 + "ab,",
                    {{"ab", "x"}, {"x", "y"}},
                    "",
                    repeated("y,", 200) + "ab,"}),
    [](const testing::TestParamInfo<RewriteCase>& info) { return std::string(info.param.name); });

// The pairs work on one copy of the text, each on the last one's result (the
// table above), and the box is read and written once, however large its text.
TEST(JournalRewrite, ReadsAndWritesTheBoxOnce)
{
    RecordingHost host;
    fill(host, {"", "abc", {{"a", "1"}, {"b", "2"}, {"c", "3"}}, "!", ""});
    journal::replace_phrases(host);
    std::vector<std::string> box_calls;
    for (const std::string& call : host.calls)
        if (call.ends_with(std::string(control::编辑框0)))
            box_calls.push_back(call.substr(0, call.find(' ')));
    const std::vector<std::string> expected{"show", "get_content", "set_content"};
    EXPECT_EQ(box_calls, expected);
    EXPECT_EQ(host.control(control::编辑框0).content, "123!");
}

// A QR code shown in the viewer hides the box: every button of the assistant
// that works on the box brings it back in front, and the viewer stays behind it.
TEST(JournalButtons, BringTheHiddenBoxBackInFrontOfTheViewer)
{
    const std::tuple<ControlName, Handler, std::string> presses[] = {
        {control::替换, journal::replace_phrases, "new"},
        {control::复制, journal::copy_text, "old"},
        {control::粘贴, journal::paste_text, "new"},
    };
    for (const auto& [button, press, shown] : presses) {
        SCOPED_TRACE(std::string(button));
        RecordingHost host;
        fill(host, {"", "old", {{"old", "new"}}, "", ""});
        host.clipboard = "new";
        host.control(control::编辑框0).visible = false;
        host.control(control::超文本浏览框1).visible = true;
        press(host);
        EXPECT_EQ(host.control(control::编辑框0).content, shown);
        EXPECT_TRUE(host.control(control::编辑框0).visible);
        EXPECT_TRUE(host.control(control::超文本浏览框1).visible);
    }
}

TEST(JournalClipboard, CopyPutsTheWholeBoxOnTheClipboard)
{
    RecordingHost host;
    host.control(control::编辑框0).content = gbk("第一行\r\n第二行");
    journal::copy_text(host);
    EXPECT_EQ(host.clipboard, gbk("第一行\r\n第二行"));
    EXPECT_EQ(host.control(control::编辑框0).content, gbk("第一行\r\n第二行"));
}

TEST(JournalClipboard, CopyOfAnEmptyBoxEmptiesTheClipboard)
{
    RecordingHost host;
    host.clipboard = "old";
    journal::copy_text(host);
    EXPECT_EQ(host.clipboard, "");
    EXPECT_EQ(host.clipboard_writes, 1);
}

TEST(JournalClipboard, CopyWithTheClipboardHeldElsewhereLeavesItAsItWas)
{
    RecordingHost host;
    host.clipboard = "kept";
    host.clipboard_available = false;
    host.control(control::编辑框0).content = "new";
    journal::copy_text(host);
    EXPECT_EQ(host.clipboard, "kept");
}

TEST(JournalClipboard, PasteReplacesTheWholeBox)
{
    RecordingHost host;
    host.control(control::编辑框0).content = gbk("原来的内容");
    host.clipboard = gbk("剪贴板\r\n内容");
    journal::paste_text(host);
    EXPECT_EQ(host.control(control::编辑框0).content, gbk("剪贴板\r\n内容"));
    EXPECT_EQ(host.clipboard, gbk("剪贴板\r\n内容"));
}

TEST(JournalClipboard, PasteWithoutTextEmptiesTheBox)
{
    for (bool available : {true, false}) {
        RecordingHost host;
        host.control(control::编辑框0).content = "something";
        host.clipboard = "";
        if (!available) {
            host.clipboard = "unreachable";
            host.clipboard_available = false;
        }
        journal::paste_text(host);
        EXPECT_EQ(host.control(control::编辑框0).content, "") << "available=" << available;
    }
}

TEST(JournalHandlers, AreBoundToTheirFourButtons)
{
    HandlerRegistry registry;
    register_journal_handlers(registry);
    RecordingHost host;
    host.clipboard = "clip";
    const Handler* paste = registry.find(control::粘贴);
    ASSERT_NE(paste, nullptr);
    (*paste)(host);
    EXPECT_EQ(host.control(control::编辑框0).content, "clip");

    host.control(journal::kPhrasePairs[0].old_box).content = "clip";
    host.control(journal::kPhrasePairs[0].new_box).content = "done";
    const Handler* replace = registry.find(control::替换);
    ASSERT_NE(replace, nullptr);
    (*replace)(host);
    EXPECT_EQ(host.control(control::编辑框0).content, "done");

    const Handler* copy = registry.find(control::复制);
    ASSERT_NE(copy, nullptr);
    (*copy)(host);
    EXPECT_EQ(host.clipboard, "done");

    EXPECT_NE(registry.find(control::按钮36), nullptr);
}

// The seven boxes as a user filled them; the footer has line breaks.
void fill_seven(RecordingHost& host)
{
    host.control(control::老数据1).content = gbk("减肥贴");
    host.control(control::老数据2).content = "weixin";
    host.control(control::老数据3).content = "";
    host.control(control::新数据1).content = gbk("瘦身贴 ");
    host.control(control::新数据2).content = gbk("微信");
    host.control(control::新数据3).content = "x=y";
    host.control(control::我的版权).content = gbk("——小美\r\n微信: xm ");
}

TEST(JournalSave, WritesTheSevenKeysInOrderIntoTheirSection)
{
    TempDir dir;
    dir.write_file("配置.ini", gbk("[配置]\r\n优惠代码=AB12\r\n"));
    RecordingHost host(dir.path());
    fill_seven(host);
    save_settings(host, SettingGroup::Journal);
    EXPECT_EQ(dir.read_file("配置.ini"), gbk("[配置]\r\n优惠代码=AB12\r\n"
                                             "[日志助手配置]\r\n"
                                             "老数据1=减肥贴\r\n老数据2=weixin\r\n老数据3=\r\n"
                                             "新数据1=瘦身贴 \r\n新数据2=微信\r\n新数据3=x=y\r\n"
                                             "日志版权信息=\\=——小美\\r\\n微信: xm\\s\r\n"));
    // Only the seven journal boxes are read; nothing is shown or copied.
    for (const std::string& call : host.calls)
        EXPECT_TRUE(call.starts_with("get_content ")) << call;
    EXPECT_EQ(host.calls.size(), 7u);
}

TEST(JournalSave, ReadsBackWholeAndReplacesEarlierValues)
{
    TempDir dir;
    RecordingHost host(dir.path());
    for (ControlName box : {control::老数据1, control::老数据2, control::老数据3, control::新数据1,
                            control::新数据2, control::新数据3, control::我的版权})
        host.control(box).content = "old";
    save_settings(host, SettingGroup::Journal);
    fill_seven(host);
    save_settings(host, SettingGroup::Journal);

    RecordingHost next(dir.path());
    load_settings(next);
    for (const SettingKey& setting : kSettingKeys) {
        if (setting.group != SettingGroup::Journal)
            continue;
        // The reader drops blanks at the end of a plain value.
        Text expected = host.control(setting.box).content;
        if (!setting.multiline)
            while (expected.ends_with(' '))
                expected.pop_back();
        EXPECT_EQ(next.control(setting.box).content, expected) << setting.key;
    }
}

TEST(JournalSave, EmptyBoxesAreWrittenAsEmptyValues)
{
    TempDir dir;
    RecordingHost host(dir.path());
    save_settings(host, SettingGroup::Journal);
    EXPECT_EQ(dir.read_file("配置.ini"),
              gbk("[日志助手配置]\r\n老数据1=\r\n老数据2=\r\n老数据3=\r\n"
                  "新数据1=\r\n新数据2=\r\n新数据3=\r\n日志版权信息=\r\n"));
}

TEST(JournalSave, UnwritableFolderSendsTheKeysToTheUsersFolderAndBoxesKeepTheirText)
{
    TempDir dir;
    const ScopedEnv home("HOME", dir.file("home"));
    const ScopedEnv config("XDG_CONFIG_HOME", std::nullopt);
    const std::string locked = dir.file("locked");
    ASSERT_EQ(mkdir(locked.c_str(), 0555), 0);
    RecordingHost host(locked);
    fill_seven(host);
    save_settings(host, SettingGroup::Journal);
    EXPECT_FALSE(dir.exists("locked/配置.ini"));
    EXPECT_NE(dir.read_file("home/.config/example.talvano.toolbox/配置.ini")
                  .find(gbk("老数据1=减肥贴\r\n")),
              std::string::npos);
    EXPECT_EQ(host.control(control::我的版权).content, gbk("——小美\r\n微信: xm "));
}

} // namespace
