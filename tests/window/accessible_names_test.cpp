// The names a screen reader announces: captions, and for edit boxes the
// words of the label before them on their row.
#include <gtest/gtest.h>

#include "app/feature_handlers.hpp"
#include "places/maker_places.hpp"
#include "window/accessible_names.hpp"
#include "window/control_names.hpp"
#include "window/control_table.hpp"

using window::ControlEntry;
using window::Kind;

namespace {

std::string name_of(std::string_view control)
{
    const ControlEntry* entry = window::find_control(control);
    return entry ? window::accessible_name(*entry) : "no such control";
}

} // namespace

TEST(AccessibleNames, EditBoxesTakeTheWordsOfTheLabelBeforeThem)
{
    const std::pair<std::string_view, std::string> cases[] = {
        // Three rows of "把 [box] 替换成 [box]": the boxes lie over the label.
        {control::老数据1, "把"},
        {control::新数据1, "替换成"},
        {control::老数据2, "把"},
        {control::新数据2, "替换成"},
        {control::老数据3, "把"},
        {control::新数据3, "替换成"},
        // "支付宝账户： [box] 金额： [box] 元".
        {control::邮箱, "支付宝账户："},
        {control::金额, "金额："},
        {control::说明, "收款说明："},
        {control::优惠代码, "优惠代码："},
        // No label on their row: names of their own.
        {control::编辑框0, "内容"},
        {control::编辑框1, "网址"},
        {control::我的版权, "版权信息"},
        {control::链接, "收款链接"},
    };
    for (const auto& [control, expected] : cases)
        EXPECT_EQ(name_of(control), expected) << control;
}

TEST(AccessibleNames, CaptionedControlsAreNamedByTheirCaptionReadAsOneLine)
{
    const std::pair<std::string_view, std::string> cases[] = {
        {control::按钮3减肥, "5减肥"},
        {control::按钮7, "视频引流（简单版）"},
        {control::超级链接框3, "Talvano软件官网 " + std::string(maker::kWebSiteHost)},
        {control::标签4, "生成支付宝收款链接，打开直接向你付款"},
        {control::标签1, "把 替换成"},
        {control::标签2, "支付宝账户： 金额： 元"},
        {control::标签5, "其他可以借用瘦身的话术。 建议1：是比较温和的推单 建议2：是直接推单方式"},
        {control::分组框8, "收款链接生成"},
        {control::销售话术, "销售话术"},
    };
    for (const auto& [control, expected] : cases)
        EXPECT_EQ(name_of(control), expected) << control;
}

TEST(AccessibleNames, EveryControlHasOne)
{
    for (const ControlEntry& entry : window::control_table()) {
        const std::string name = window::accessible_name(entry);
        EXPECT_FALSE(name.empty()) << entry.name;
        EXPECT_EQ(name.find_first_of("\r\n"), std::string::npos) << entry.name;
        EXPECT_EQ(name.find("  "), std::string::npos) << entry.name;
    }
}

TEST(ReactsToPress, EveryLabelOrHyperlinkThatDoesSomethingWhenPressed)
{
    library::LibraryService library;
    material::WindowOpener material_window;
    HandlerRegistry handlers;
    register_feature_handlers(handlers, library, material_window);
    for (const ControlEntry& entry : window::control_table()) {
        SCOPED_TRACE(entry.name);
        if (entry.kind == Kind::Hyperlink)
            EXPECT_TRUE(window::reacts_to_press(entry));
        else if (entry.kind == Kind::Label)
            EXPECT_EQ(window::reacts_to_press(entry), handlers.find(entry.name) != nullptr);
        else
            EXPECT_FALSE(window::reacts_to_press(entry));
    }
}
