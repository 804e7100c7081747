// The reply buttons of the sales page, driven through the registry as the
// window drives them, against the recording host.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "app/feature_handlers.hpp"
#include "host/charset.hpp"
#include "replies/reply_buttons.hpp"
#include "replies/reply_texts.hpp"
#include "support/recording_host.hpp"
#include "support/reply_entries.hpp"
#include "window/control_names.hpp"

namespace {

struct Button {
    std::string set;
    std::size_t index;
    const ReplyEntry* entry;
};

void PrintTo(const Button& b, std::ostream* os)
{
    *os << b.entry->control;
}

std::vector<Button> all_buttons()
{
    const std::array<const char*, 3> names = {"slimming", "acne", "breast_care"};
    std::vector<Button> buttons;
    auto sets = reply_sets();
    for (std::size_t s = 0; s < sets.size(); ++s)
        for (std::size_t i = 0; i < sets[s].size(); ++i)
            buttons.push_back({names.at(s), i, &sets[s][i]});
    return buttons;
}

void press(HostServices& host, std::string_view control)
{
    library::LibraryService library;
    material::WindowOpener material_window;
    HandlerRegistry registry;
    register_feature_handlers(registry, library, material_window);
    const Handler* handler = registry.find(control);
    ASSERT_NE(handler, nullptr) << control;
    (*handler)(host);
}

Text what_the_clipboard_gets(const ReplyEntry& e)
{
    return e.action == TextAction::NoticeThenCopy ? gbk(e.copied) : gbk(e.text);
}

} // namespace

TEST(ReplySets, HoldThirtyThreeDistinctButtonsAllRegistered)
{
    auto sets = reply_sets();
    EXPECT_EQ(sets[0].size(), 14u);
    EXPECT_EQ(sets[1].size(), 11u);
    EXPECT_EQ(sets[2].size(), 8u);

    // Each button presses itself, not the last one bound.
    HandlerRegistry registry;
    std::vector<std::string> pressed;
    register_reply_buttons(
        registry, [&pressed](HostServices&, ControlName button) { pressed.emplace_back(button); });
    EXPECT_EQ(registry.size(), 33u);
    std::set<std::string_view> names;
    RecordingHost host;
    for (const Button& b : all_buttons()) {
        names.insert(b.entry->control);
        const Handler* handler = registry.find(b.entry->control);
        ASSERT_NE(handler, nullptr) << b.entry->control;
        (*handler)(host);
        EXPECT_EQ(pressed.back(), b.entry->control);
    }
    EXPECT_EQ(names.size(), 33u);
    // The labels at the foot of the frames have no handler.
    EXPECT_EQ(registry.find(control::标签5), nullptr);
    EXPECT_EQ(registry.find(control::标签8), nullptr);
}

TEST(ReplySets, OnlyTheGuideNoticeAndTheIngredientButtonDepartFromPlainReplies)
{
    for (const Button& b : all_buttons()) {
        const ReplyEntry& e = *b.entry;
        if (e.control == control::按钮3减肥话术)
            EXPECT_EQ(e.action, TextAction::Notice);
        else if (e.control == control::按钮4)
            EXPECT_EQ(e.action, TextAction::NoticeThenCopy);
        else
            EXPECT_EQ(e.action, TextAction::Reply) << e.control;
        EXPECT_EQ(e.copied.empty(), e.action != TextAction::NoticeThenCopy) << e.control;
    }
}

// ---- every button, one table ------------------------------------------------

class EveryReplyButton : public ::testing::TestWithParam<Button> {};

TEST_P(EveryReplyButton, ShowsItsTextInFrontAndCopiesAsItsActionSays)
{
    const ReplyEntry& e = *GetParam().entry;
    RecordingHost host;
    const Text before_clipboard = gbk("剪贴板里原来的内容");
    host.clipboard = before_clipboard;
    // The QR tool has hidden the box and shown the viewer; the user typed too.
    host.control(control::编辑框0).content = gbk("用户自己输入的文字\r\n第二行");
    host.control(control::编辑框0).visible = false;
    host.control(control::超文本浏览框1).visible = true;
    host.control(control::超文本浏览框1).viewer_address = "http://qr.example/x.png";

    press(host, e.control);

    EXPECT_EQ(host.control(control::编辑框0).content, gbk(e.text));
    EXPECT_TRUE(host.control(control::编辑框0).visible);
    if (e.action == TextAction::Notice) {
        EXPECT_EQ(host.clipboard, before_clipboard);
        EXPECT_EQ(host.clipboard_writes, 0);
    } else {
        EXPECT_EQ(host.clipboard, what_the_clipboard_gets(e));
        EXPECT_EQ(host.clipboard_writes, 1);
    }
    // The viewer is left exactly as it was, and nothing else is reached.
    EXPECT_TRUE(host.control(control::超文本浏览框1).visible);
    EXPECT_EQ(host.control(control::超文本浏览框1).viewer_address, "http://qr.example/x.png");
    for (const std::string& call : host.calls) {
        EXPECT_EQ(call.find(control::超文本浏览框1), std::string::npos) << call;
        EXPECT_TRUE(call.find(control::编辑框0) != std::string::npos ||
                    call == "set_clipboard_text")
            << call;
    }
    EXPECT_TRUE(host.opened.empty());
    EXPECT_TRUE(host.message_boxes.empty());
}

TEST_P(EveryReplyButton, TextIsExactGbkWithCrLfBreaksOnly)
{
    const ReplyEntry& e = *GetParam().entry;
    for (std::string_view utf8 : {e.text, e.copied}) {
        if (utf8.empty())
            continue;
        const Text text = gbk(utf8);
        ASSERT_FALSE(text.empty());
        // Round trip: nothing was replaced on the way to GBK.
        EXPECT_EQ(to_desktop(text), std::string(utf8));
        EXPECT_EQ(std::count(text.begin(), text.end(), '?'),
                  std::count(utf8.begin(), utf8.end(), '?'));
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << e.control << " lone LF at " << i;
            }
            if (text[i] == '\r') {
                EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n')
                    << e.control << " lone CR at " << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllSets, EveryReplyButton, ::testing::ValuesIn(all_buttons()),
                         [](const auto& info) {
                             return info.param.set + "_" + std::to_string(info.param.index);
                         });

// ---- details the sellers rely on ----------------------------------------------

TEST(ReplyTexts, KeepTheirBlanksBreaksAndDoubledStops)
{
    // The guide notice opens with an empty line.
    EXPECT_EQ(gbk(reply_entry(control::按钮3减肥话术).text).substr(0, 2), "\r\n");
    // The acne price list: two blanks before each gift, two lines.
    const Text prices = gbk(reply_entry(control::按钮18).text);
    const Text gift = gbk("元  赠送");
    std::size_t gifts = 0;
    for (auto at = prices.find(gift); at != Text::npos; at = prices.find(gift, at + 1))
        ++gifts;
    EXPECT_EQ(gifts, 2u);
    EXPECT_EQ(std::count(prices.begin(), prices.end(), '\n'), 1);
    // The breast-care price list: a half-width blank before "498元", two lines.
    const Text set_prices = gbk(reply_entry(control::按钮28).text);
    EXPECT_NE(set_prices.find(gbk("2盒 498元")), Text::npos);
    EXPECT_NE(set_prices.find("\r\n"), Text::npos);
    // The direct slimming recommendation ends in a doubled full stop.
    const Text push = gbk(reply_entry(control::按钮2).text);
    EXPECT_EQ(push.substr(push.size() - 4), gbk("。。"));
    // The blanks between phone, name and address in the order reply.
    EXPECT_NE(gbk(reply_entry(control::按钮3购买).text).find(gbk("电话 姓名 和地址 发给我")),
              Text::npos);
}

TEST(ReplyTexts, TheIngredientAnswerIsTheLastLineOfItsAdvice)
{
    const ReplyEntry& e = reply_entry(control::按钮4);
    const Text advice = gbk(e.text);
    const Text answer = gbk(e.copied);
    ASSERT_LT(answer.size(), advice.size());
    EXPECT_EQ(advice.substr(advice.rfind("\r\n") + 2), answer);
    EXPECT_EQ(std::count(advice.begin(), advice.end(), '\n'), 2); // three lines
}

TEST(ReplyTexts, TheFlowGuidesOfTheSetsDiffer)
{
    EXPECT_NE(reply_entry(control::按钮3导航).text, reply_entry(control::按钮8祛痘流程).text);
    EXPECT_NE(reply_entry(control::按钮8祛痘流程).text, reply_entry(control::按钮8).text);
}

TEST(ReplyButtons, ClipboardHeldElsewhereStillShowsEveryText)
{
    for (const Button& b : all_buttons()) {
        RecordingHost host;
        host.clipboard = "held";
        host.clipboard_available = false;
        press(host, b.entry->control);
        EXPECT_EQ(host.control(control::编辑框0).content, gbk(b.entry->text)) << b.entry->control;
        EXPECT_EQ(host.clipboard, "held");
    }
}

TEST(ReplyButtons, TwoPressesInARowLeaveOnlyTheSecond)
{
    // Pairs chosen so that the first is longer, has more lines, or copies
    // something else: any leftover of it would show.
    const std::pair<std::string_view, std::string_view> pairs[] = {
        {control::按钮3导航, control::按钮3电话},
        {control::按钮4, control::按钮9},
        {control::按钮18, control::按钮28},
        {control::按钮15, control::按钮3减肥话术},
    };
    for (auto [first, second] : pairs) {
        RecordingHost host;
        host.clipboard = "before";
        press(host, first);
        press(host, second);
        const ReplyEntry& e = reply_entry(second);
        EXPECT_EQ(host.control(control::编辑框0).content, gbk(e.text))
            << first << " then " << second;
        // A notice second leaves the first one's copy, as nothing replaces it.
        EXPECT_EQ(host.clipboard, e.action == TextAction::Notice
                                      ? what_the_clipboard_gets(reply_entry(first))
                                      : what_the_clipboard_gets(e))
            << first << " then " << second;
    }
}

TEST(ReplyButtons, PressingTheSameButtonAgainGivesTheSameTextAgain)
{
    RecordingHost host;
    press(host, control::按钮27);
    host.control(control::编辑框0).content = gbk("用户改过的内容");
    host.clipboard = "other";
    press(host, control::按钮27);
    EXPECT_EQ(host.control(control::编辑框0).content, gbk(reply_entry(control::按钮27).text));
    EXPECT_EQ(host.clipboard, gbk(reply_entry(control::按钮27).text));
}
