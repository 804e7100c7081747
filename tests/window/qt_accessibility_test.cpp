// The window as a screen reader meets it, through Qt's accessibility
// interfaces: every control named, the hyperlinks and 标签4 links with a
// press action. (tests/window/accessibility_bus_check.sh reads the same over
// the desktop's accessibility bus.)
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>

#include "host/charset.hpp"
#include "places/public_places.hpp"
#include "platform/qt_desktop_text.hpp"
#include "support/qt_app_fixture.hpp"
#include "window/accessible_names.hpp"
#include "window/control_names.hpp"
#include "window/control_table.hpp"

namespace {

using Accessibility = AppFixture;
using window::ControlEntry;

QAccessibleInterface* accessible(QWidget* widget)
{
    return widget ? QAccessible::queryAccessibleInterface(widget) : nullptr;
}

} // namespace

TEST_F(Accessibility, EveryControlIsNamedByItsCaptionOrTheLabelBeforeIt)
{
    start();
    std::size_t named = 0;
    for (const ControlEntry& entry : window::control_table()) {
        SCOPED_TRACE(entry.name);
        QAccessibleInterface* face = accessible(widget(entry.name));
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->text(QAccessible::Name).simplified().toStdString(),
                  window::accessible_name(entry));
        named += !face->text(QAccessible::Name).isEmpty();
    }
    EXPECT_EQ(named, window::control_table().size());

    // The window itself is a window, announced by its caption.
    QAccessibleInterface* main = accessible(&window());
    EXPECT_EQ(main->role(), QAccessible::Window);
    EXPECT_EQ(main->text(QAccessible::Name).toStdString(), window::window_caption());
}

TEST_F(Accessibility, HyperlinksAndTheRedLabelAreLinksThatAPressActionFollows)
{
    start();
    for (const ControlEntry& entry : window::control_table()) {
        if (!window::reacts_to_press(entry))
            continue;
        SCOPED_TRACE(entry.name);
        QAccessibleInterface* face = accessible(widget(entry.name));
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::Link);
        EXPECT_TRUE(face->state().focusable);
        ASSERT_NE(face->actionInterface(), nullptr);
        EXPECT_TRUE(face->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
    }

    accessible(widget(control::超级链接框7))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(wait_for_opened_urls(1),
              std::vector<std::string>{std::string(places::WeChatWebClient)});
    accessible(widget(control::超级链接框15))
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    process_events(200);
    EXPECT_EQ(opened_urls().size(), 1u);
    EXPECT_TRUE(content(control::编辑框0).starts_with(gbk("联盟针对90天以上未登录用户")));
}

TEST_F(Accessibility, ALabelsNameFollowsItsCaption)
{
    start();
    click(control::按钮31生成收款地址);
    const Text caption = content(control::标签4);
    ASSERT_NE(caption, gbk("生成支付宝收款链接，打开直接向你付款"));
    EXPECT_EQ(from_desktop_text(accessible(widget(control::标签4))->text(QAccessible::Name)),
              caption);
}
