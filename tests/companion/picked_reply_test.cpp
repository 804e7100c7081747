// What the picker offers, and the row it shows for each reply.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "companion/picked_reply.hpp"
#include "host/charset.hpp"
#include "library/reply_search.hpp"
#include "window/control_names.hpp"

using namespace companion;

TEST(PickedReply, RepliesThatCopyNothingAreLeftOutOfTheLibrarysSearch)
{
    library::ReplyLibrary library;
    const library::ReplyId notice = library.find_builtin(control::按钮3减肥话术)->id;
    const library::ReplyId two_texts = library.find_builtin(control::按钮4)->id;
    const std::size_t own = *library.add_group(gbk("我的"));
    library.mark_used(*library.add_reply(own, gbk("话术使用必读"), gbk("你好")));

    for (const Text& query : {Text(), Text("sybd"), gbk("话术")}) {
        const library::ReplySearch search(library);
        std::vector<library::ReplyId> expected = search.filter(query);
        ASSERT_NE(std::ranges::find(expected, notice), expected.end()) << query;
        std::erase(expected, notice);
        EXPECT_EQ(picker_matches(library, search, query), expected) << query;
    }
    const std::vector<library::ReplyId> all =
        picker_matches(library, library::ReplySearch(library), "");
    EXPECT_NE(std::ranges::find(all, two_texts), all.end());
}

TEST(PickedReply, TheRowIsTheFirstLineOfWhatIsCopiedThatHoldsMoreThanBlanks)
{
    struct Case {
        std::string_view text;
        std::string_view row;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"一行", "一行"},
        {"第一行\r\n第二行", "第一行"},
        {"\r\n  \r\n\t\r\n 第四行 \r\n第五行", " 第四行 "},
        {" \r\n", ""},
        {"末尾\r\n", "末尾"},
    };
    for (const Case& c : cases) {
        library::Reply reply;
        reply.text = gbk(c.text);
        EXPECT_EQ(picker_row(reply), gbk(c.row)) << c.text;
        // A two-text button pastes its second text.
        library::Reply two_texts;
        two_texts.action = TextAction::NoticeThenCopy;
        two_texts.text = "notice";
        two_texts.copied = gbk(c.text);
        EXPECT_EQ(picker_row(two_texts), gbk(c.row)) << c.text;
    }
}
