// Finding replies by typing: by title and text in any Latin case, by pinyin
// initials, several words at once, the best matches first and among equal
// ones the most recently used; and a reply found that way copied with its
// placeholders filled from the window.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/charset.hpp"
#include "library/placeholders.hpp"
#include "library/reply_search.hpp"
#include "library/use_reply.hpp"
#include "support/recording_host.hpp"
#include "window/control_names.hpp"

using namespace library;

namespace {

// Every built-in hidden but "5减肥", and the seller's own replies.
class Search : public ::testing::Test {
protected:
    Search()
    {
        for (const ReplyGroup& group : library.groups())
            for (const Reply& reply : group.replies)
                library.set_hidden(reply.id, reply.control != control::按钮3减肥);
        const std::size_t mine = *library.add_group(gbk("我的"));
        plan = add(mine, "减肥方案", "先运动，再用油贴");
        refund = add(mine, "退款", "已经退款{金额}元，请查收");
        vad = add(mine, "VAD 价格", "vad祛痘霜298元");
        add(mine, "全角", "ＡＢＣ全角字母");
        add(mine, "长城", "城墙");
    }

    ReplyId add(std::size_t group, std::string_view title, std::string_view text)
    {
        return *library.add_reply(group, gbk(title), gbk(text));
    }

    // Titles of the matches, in order, joined by '|'. The search is made
    // again from the one before, as the library's index makes it after each
    // change: keys of changed replies must not be taken over.
    std::string found(std::string_view query)
    {
        search = std::make_unique<ReplySearch>(library, search.get());
        std::string titles;
        for (const ReplyId id : search->filter(gbk(query)))
            titles += (titles.empty() ? "" : "|") + to_desktop(library.find(id)->title);
        return titles;
    }

    ReplyLibrary library;
    std::unique_ptr<ReplySearch> search;
    ReplyId plan = 0, refund = 0, vad = 0;
};

} // namespace

TEST_F(Search, FindsByTitleTextAnyLatinCaseAndPinyinInitials)
{
    struct Case {
        std::string_view query;
        std::string_view titles;
    };
    const std::vector<Case> cases = {
        {"", "5减肥|减肥方案|退款|VAD 价格|全角|长城"},
        {" 　 ", "5减肥|减肥方案|退款|VAD 价格|全角|长城"},
        {"减肥", "5减肥|减肥方案"},
        {"jf", "5减肥|减肥方案"},
        {"JF", "5减肥|减肥方案"},
        {"jffa", "减肥方案"},  // initials of the title
        {"xydzy", "减肥方案"}, // ... and of the text, punctuation skipped
        {"yjtk", "退款"},
        {"vad", "VAD 价格"},
        {"ＶＡＤ", "VAD 价格"},
        {"vadqd", "VAD 价格"}, // Latin letters and initials in one run
        {"abc", "全角"},
        {"zc", "长城"},          // the reading ICU gives, 长 as zhang
        {"298 VAD", "VAD 价格"}, // every word must be found
        {"元", "退款|VAD 价格"},
        {"{金额}", "退款"},
        {"298 退款", ""},
        {"xyz", ""},
        {"如果决心", ""}, // only in a hidden built-in
        {"jfyj", ""},     // not across title and text
    };
    for (const Case& c : cases)
        EXPECT_EQ(found(c.query), c.titles) << "query \"" << c.query << "\"";
}

TEST_F(Search, MostRecentlyUsedComeFirstAmongEqualMatchesAndChangesAreFoundAtOnce)
{
    library.mark_used(refund);
    library.mark_used(plan);
    EXPECT_EQ(found(""), "5减肥|减肥方案|退款|VAD 价格|全角|长城") << "the seller's own order";
    EXPECT_EQ(found("jf"), "减肥方案|5减肥");
    EXPECT_EQ(found("元"), "退款|VAD 价格");

    library.set_text(refund, gbk("改成别的"));
    library.set_title(vad, gbk("价目"));
    library.set_hidden(library.find_builtin(control::按钮3减肥)->id, false);
    library.set_hidden(library.find_builtin(control::按钮3你好)->id, false);
    EXPECT_EQ(found("yjtk"), "");
    EXPECT_EQ(found("tk"), "退款");
    EXPECT_EQ(found("gcbd"), "退款");
    EXPECT_EQ(found("jm vad"), "价目");
    EXPECT_EQ(found("jf"), "减肥方案|5减肥|1你好") << "in a title before in a text";
}

TEST_F(Search, TitleBeforeTextWordStartBeforeInsideTypedBeforeInitials)
{
    const std::size_t ranked = *library.add_group(gbk("排序"));
    // Added in the opposite order of their rank for the queries below.
    for (const auto& [title, text] : std::vector<std::pair<std::string_view, std::string_view>>{
             {"联系方式", "请留下您的电话"},
             {"胶带", "adhesive tape"},
             {"电话", "请留下号码"},
             {"问价", "最新价格"},
             {"说明", "价格表在这里"},
             {"优惠价格", "满100减20"},
             {"价格", "包邮"},
             {"Gift", "a gift pack"},
             {"Backpack", "bag"},
             {"Pack list", "bags"},
         })
        add(ranked, title, text);

    struct Case {
        std::string_view query;
        std::string_view titles;
    };
    const std::vector<Case> cases = {
        // The title's initials, Latin inside a text's word, the text's initials.
        {"dh", "电话|胶带|联系方式"},
        // The title as typed: at a word's start (after a blank too), inside
        // a word; the text as typed: at a word's start, inside one. Equal
        // matches in the library's order.
        {"价格", "VAD 价格|价格|优惠价格|说明|问价"},
        {"jg", "VAD 价格|价格|优惠价格|说明|问价"},
        // A Latin word's start, after a blank or at the start of the title.
        {"pack", "Pack list|Backpack|Gift"},
        // After a Latin word a Chinese one starts; 298 starts after 霜.
        {"qd", "VAD 价格"},
        {"298", "VAD 价格"},
        // Every word counts: 价格 in the title and 包 at the start of the text.
        {"包 价格", "价格"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(found(c.query), c.titles) << "query \"" << c.query << "\"";
}

TEST_F(Search, WordStartsHoldAtEveryPlaceOfTheKey)
{
    // A word after 1 to 17 letters or characters, once starting a word of
    // its own and once inside one: every place of the key's first 70 bytes,
    // as typed and as initials, keys of every length.
    const std::size_t places = *library.add_group(gbk("位置"));
    std::string latin_starts, latin_insides, chinese_starts, chinese_insides;
    const auto joined = [](std::string& titles, const std::string& title) {
        titles += (titles.empty() ? "" : "|") + title;
    };
    for (std::size_t before = 1; before <= 17; ++before) {
        std::string characters;
        for (std::size_t i = 0; i < before; ++i)
            characters += "字";
        const std::vector<std::pair<std::string, std::string*>> titles = {
            {std::string(before, 'x') + " pack", &latin_starts},
            {std::string(before, 'x') + "pack", &latin_insides},
            {characters + "，馒头", &chinese_starts},
            {characters + "馒头", &chinese_insides},
        };
        for (const auto& [title, expected] : titles) {
            add(places, title, "");
            joined(*expected, title);
        }
    }
    struct Case {
        std::string_view query;
        std::string titles;
    };
    const std::vector<Case> cases = {
        {"pack", latin_starts + "|" + latin_insides},
        {"馒头", chinese_starts + "|" + chinese_insides},
        {"mt", chinese_starts + "|" + chinese_insides},
    };
    for (const Case& c : cases)
        EXPECT_EQ(found(c.query), c.titles) << "query \"" << c.query << "\"";
}

TEST_F(Search, OwnReplyFoundByTextAndInitialsIsCopiedWithThePlaceholdersFilled)
{
    RecordingHost host;
    host.control(control::优惠代码).content = "A1B2";
    host.control(control::邮箱).content = "pay@example.com";
    host.control(control::金额).content = "128.00";
    const std::size_t group = *library.find_group(gbk("我的"));
    const ReplyId id = *library.add_reply(
        group, gbk("付款说明"),
        gbk("请转账{金额}元到{支付宝账户}，备注{优惠代码}，{日期}前发货。{运费}另计\r\n谢谢"));

    for (std::string_view query : {"转账", "QZZ", "fksm", "{支付宝账户}"})
        EXPECT_EQ(found(query), "付款说明") << query;

    host.clipboard = "before";
    use_reply(host, *library.find(id),
              std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::month{3},
                                          std::chrono::day{4}});
    const Text expected =
        gbk("请转账128.00元到pay@example.com，备注A1B2，2026-03-04前发货。{运费}另计\r\n谢谢");
    EXPECT_EQ(host.clipboard, expected);
    EXPECT_EQ(host.control(control::编辑框0).content, expected);
}
