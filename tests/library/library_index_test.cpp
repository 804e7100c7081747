// The library as the windows list it: each reply's line (title, then the
// text on one line, cut after 60 characters), found by id, and the search's
// matches kept to the chosen groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "host/charset.hpp"
#include "library/library_index.hpp"

using namespace library;

namespace {

std::shared_ptr<const LoadedLibrary> with_replies(const std::vector<std::string>& texts)
{
    auto loaded = std::make_shared<LoadedLibrary>();
    const std::size_t group = *loaded->library.add_group(gbk("售后"));
    for (const std::string& text : texts)
        loaded->library.add_reply(group, gbk("标题"), gbk(text));
    return loaded;
}

} // namespace

TEST(LibraryIndex, LineIsTheTitleAndTheTextOnOneLineCutAfterSixtyCharacters)
{
    struct Case {
        std::string text;
        std::string line;
    };
    const std::string sixty(60, 'a');
    const std::string chinese_sixty = [] {
        std::string s;
        for (int i = 0; i < 60; ++i)
            s += "字";
        return s;
    }();
    const std::vector<Case> cases = {
        {"亲，在的", "标题　—　亲，在的"},
        {"  第一行\r\n\r\n第二行\t 末尾  \r\n", "标题　—　第一行 第二行 末尾"},
        {sixty, "标题　—　" + sixty},
        {sixty + "b", "标题　—　" + sixty + "…"},
        {chinese_sixty + "多", "标题　—　" + chinese_sixty + "…"},
        {std::string(59, 'a') + "\r\nb", "标题　—　" + std::string(59, 'a') + " …"},
        {"", "标题　—　"},
    };
    std::vector<std::string> texts(cases.size());
    std::transform(cases.begin(), cases.end(), texts.begin(), [](const Case& c) { return c.text; });
    const auto loaded = with_replies(texts);
    const LibraryIndex index(loaded, nullptr);
    const ReplyList& replies = loaded->library.groups().back().replies;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(index.line(replies[i].id), cases[i].line) << cases[i].text;
        EXPECT_EQ(index.find(replies[i].id), &replies[i]);
    }
    EXPECT_EQ(index.find(0), nullptr);
    EXPECT_EQ(index.line(0), "");
}

TEST(LibraryIndex, AChangedReplysLineIsMadeAgainFromTheIndexBefore)
{
    auto loaded = std::make_shared<LoadedLibrary>(*with_replies({"旧的话", "不变"}));
    const LibraryIndex before(loaded, nullptr);
    auto changed = std::make_shared<LoadedLibrary>(*loaded);
    const ReplyList& replies = changed->library.groups().back().replies;
    changed->library.set_text(replies[0].id, gbk("新的话"));
    const LibraryIndex after(changed, &before);
    EXPECT_EQ(after.line(replies[0].id), "标题　—　新的话");
    EXPECT_EQ(after.line(replies[1].id), "标题　—　不变");
}

TEST(LibraryIndex, FilterKeepsTheMatchesOfTheChosenGroups)
{
    auto loaded = std::make_shared<LoadedLibrary>();
    ReplyLibrary& library = loaded->library;
    const std::size_t mine = *library.add_group(gbk("我的"));
    const std::size_t other = *library.add_group(gbk("别的"));
    library.add_reply(mine, gbk("减肥方案"), gbk("先运动"));
    library.add_reply(other, gbk("减肥问候"), gbk("亲"));
    library.add_reply(other, gbk("退款"), gbk("已退"));
    const LibraryIndex index(loaded, nullptr);
    const auto titles = [&](const std::vector<std::size_t>& groups) {
        std::string out;
        for (ReplyId id : index.filter(gbk("jf"), groups))
            out += (out.empty() ? "" : "|") + to_desktop(index.find(id)->title);
        return out;
    };
    EXPECT_EQ(titles({mine}), "减肥方案");
    EXPECT_EQ(titles({other}), "减肥问候");
    EXPECT_EQ(titles({mine, other}), "减肥方案|减肥问候");
    EXPECT_EQ(titles({}), "");
}
