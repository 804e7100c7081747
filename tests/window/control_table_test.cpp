// The window description as data: well formed, every text representable in
// GBK, and every handler bound to a control that exists.
#include <gtest/gtest.h>
#include <set>

#include "app/feature_handlers.hpp"
#include "host/charset.hpp"
#include "support/recording_host.hpp"
#include "update/update_texts.hpp"
#include "window/control_table.hpp"
#include "window/control_names.hpp"

using window::ControlEntry;
using window::Kind;

namespace {

HandlerRegistry all_handlers()
{
    // The handlers outlive this function: the library they press through too.
    static library::LibraryService library;
    static material::WindowOpener material_window;
    HandlerRegistry registry;
    register_feature_handlers(registry, library, material_window);
    return registry;
}

} // namespace

TEST(ControlTable, NamesAreUniqueAndParentsComeFirst)
{
    std::set<std::string> seen;
    for (const ControlEntry& entry : window::control_table()) {
        SCOPED_TRACE(entry.name);
        EXPECT_TRUE(entry.parent.empty() || seen.count(entry.parent)) << "parent " << entry.parent;
        EXPECT_TRUE(seen.insert(entry.name).second);
        EXPECT_EQ(window::find_control(entry.name), &entry);
    }
    EXPECT_EQ(window::find_control("no such control"), nullptr);
}

TEST(ControlTable, EveryConstantTextConvertsToGbkExactly)
{
    std::vector<std::string> texts{window::window_caption(), std::string(update::kVersionStart),
                                   std::string(update::kOfferBefore),
                                   std::string(update::kOfferAfter),
                                   std::string(update::kOfferCaption)};
    for (const ControlEntry& entry : window::control_table()) {
        texts.push_back(entry.name);
        texts.push_back(entry.caption);
    }
    for (const std::string& utf8 : texts) {
        SCOPED_TRACE(utf8);
        // A character without a GBK form would come back as '?'.
        EXPECT_EQ(to_desktop(gbk(utf8)), utf8);
    }
}

TEST(ControlTable, EveryButtonHasAHandlerAndEveryHandlerItsControl)
{
    const HandlerRegistry handlers = all_handlers();
    std::size_t bound = 0;
    for (const ControlEntry& entry : window::control_table()) {
        SCOPED_TRACE(entry.name);
        const bool has_handler = handlers.find(entry.name) != nullptr;
        bound += has_handler;
        if (entry.kind == Kind::PushButton)
            EXPECT_TRUE(has_handler);
        else if (entry.name == control::标签4 || entry.name == control::超级链接框15)
            EXPECT_TRUE(has_handler) << "pressing it runs a handler";
        else
            EXPECT_FALSE(has_handler);
    }
    EXPECT_EQ(bound, handlers.size()) << "a handler is bound to a name the window lacks";
}

TEST(ControlTable, TheLibraryButtonsLieInFreeSpaceOfTheirPages)
{
    struct Case {
        ControlName button;
        ControlName page;
    };
    for (const Case& c :
         {Case{control::按钮话术库, control::销售话术}, Case{control::按钮素材库, control::素材}}) {
        SCOPED_TRACE(c.button);
        const ControlEntry& button = *window::find_control(c.button);
        ASSERT_EQ(window::page_of(button), c.page);
        const window::Place at = window::client_place(button);
        const window::Place tabs = window::client_place(*window::find_control(control::选择夹1));
        EXPECT_GE(at.left, tabs.left);
        EXPECT_LE(at.left + at.width, tabs.left + tabs.width - 4) << "inside the page's frame";
        EXPECT_LE(at.top + at.height, tabs.top + tabs.height - 4);
        for (const ControlEntry& entry : window::control_table()) {
            if (&entry == &button || window::page_of(entry) != c.page)
                continue;
            const window::Place other = window::client_place(entry);
            const bool overlap =
                at.left < other.left + other.width && other.left < at.left + at.width &&
                at.top < other.top + other.height && other.top < at.top + at.height;
            EXPECT_FALSE(overlap) << entry.name;
        }
    }
}

TEST(ControlTable, HyperlinksHoldAddressesAndOnlyTheForgottenPasswordLinkHasNone)
{
    for (const ControlEntry& entry : window::control_table()) {
        if (entry.kind != Kind::Hyperlink)
            continue;
        SCOPED_TRACE(entry.name);
        if (entry.name == control::超级链接框15)
            EXPECT_EQ(entry.address, "");
        else
            EXPECT_TRUE(entry.address.starts_with("http://") ||
                        entry.address.starts_with("https://"));
    }
}

// A control in front of a label's right end takes that much room from its
// caption; boxes over a label's blank run or only touching its end take none.
TEST(ControlTable, CoveredRightEndsOfLabels)
{
    const std::pair<ControlName, int> cases[] = {
        {control::标签4, 40}, // 按钮3 over its end
        {control::标签9, 5},  // 说明
        {control::标签10, 8}, // 新数据3
        {control::标签1, 0},  // 新数据1 starts where it ends
        {control::标签2, 0},  // 邮箱 and 金额 lie over its blank runs
        {control::标签7, 0},
    };
    for (const auto& [label, covered] : cases)
        EXPECT_EQ(window::covered_right_end(*window::find_control(label)), covered) << label;
}

TEST(RecordingHost, RefusesANameTheWindowDoesNotHave)
{
    RecordingHost host;
    EXPECT_THROW(host.get_content("编辑框O"), std::invalid_argument); // letter O, not zero
    EXPECT_THROW(host.set_visible("按钮3减肥 ", true), std::invalid_argument);
    EXPECT_NO_THROW(host.get_content(control::编辑框0));
}
