// The main window as the user meets it: built from its description, fixed in
// size, every control where the description puts it.
#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QWindow>
#include <set>

#include "app/maker_places.hpp"
#include "host/charset.hpp"
#include "support/qt_app_fixture.hpp"
#include "window/control_table.hpp"
#include "window/qt_controls.hpp"
#include "window/qt_main_window.hpp"

namespace {

using Window = AppFixture;
using window::ControlEntry;
using window::Kind;

// Where the description measures a control from: the window's client area,
// the tab control's outer corner for controls on a page, or the frame.
QPoint described_origin_offset(MainWindow& main, const ControlEntry& entry)
{
    if (entry.parent.empty())
        return {};
    const ControlEntry* parent = window::find_control(entry.parent);
    if (parent && parent->kind == Kind::TabPage)
        return main.control(entry.parent)->mapTo(main.tab_control(), QPoint(0, 0));
    return {};
}

int stacking_index(QWidget* widget)
{
    return static_cast<int>(widget->parentWidget()->children().indexOf(widget));
}

}  // namespace

TEST_F(Window, EveryControlHasItsPlaceSizeAndVisibility)
{
    start();
    std::set<std::string> names;
    for (const ControlEntry& entry : window::control_table()) {
        SCOPED_TRACE(entry.name);
        EXPECT_TRUE(names.insert(entry.name).second) << "name used twice";
        QWidget* widget = this->widget(entry.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->objectName().toStdString(), entry.name);
        if (entry.kind == Kind::TabPage)
            continue;

        const QPoint at = widget->pos() + described_origin_offset(window(), entry);
        EXPECT_EQ(at, QPoint(entry.place.left, entry.place.top));
        EXPECT_EQ(widget->size(), QSize(entry.place.width, entry.place.height));
        EXPECT_EQ(!widget->isHidden(), entry.visible);
    }
}

TEST_F(Window, CaptionsAndInitialContentsAreTheDescribedTexts)
{
    // Boxes filled from the settings file show what it holds, so this start
    // has a file that holds nothing.
    start();
    const std::set<std::string> from_settings{"优惠代码", "邮箱",   "金额",   "说明",
                                              "老数据1", "老数据2", "老数据3", "新数据1",
                                              "新数据2", "新数据3", "我的版权"};
    for (const ControlEntry& entry : window::control_table()) {
        SCOPED_TRACE(entry.name);
        if (entry.kind == Kind::TabPage || entry.kind == Kind::TabControl ||
            entry.kind == Kind::HtmlViewer)
            continue;
        const Text expected = from_settings.count(entry.name) ? Text{} : gbk(entry.caption);
        EXPECT_EQ(content(entry.name), expected);
    }
    auto* tabs = widget_as<QTabWidget>("选择夹1");
    ASSERT_NE(tabs, nullptr);
    const std::vector<std::string> tab_captions{"常用工具", "教程",  "销售话术",
                                                "支付宝",   "素材", "最新资讯"};
    ASSERT_EQ(tabs->count(), 6);
    for (int i = 0; i < tabs->count(); ++i)
        EXPECT_EQ(tabs->tabText(i).toStdString(), tab_captions[static_cast<std::size_t>(i)]);
}

TEST_F(Window, FontsColoursWrappingAndScrollBars)
{
    start();
    const QFont box = widget("编辑框0")->font();
    EXPECT_EQ(QFontInfo(box).pixelSize(), 16);
    EXPECT_FALSE(box.bold());
    for (std::string_view bold : {"按钮3减肥话术", "标签4"}) {
        SCOPED_TRACE(std::string(bold));
        EXPECT_EQ(QFontInfo(widget(bold)->font()).pixelSize(), 12);
        EXPECT_TRUE(widget(bold)->font().bold());
    }
    for (std::string_view red : {"标签4", "标签0当前版"})
        EXPECT_EQ(widget(red)->palette().color(QPalette::WindowText), QColor(Qt::red)) << red;
    for (const ControlEntry& entry : window::control_table()) {
        SCOPED_TRACE(entry.name);
        if (auto* label = qobject_cast<QLabel*>(widget(entry.name))) {
            EXPECT_EQ(label->wordWrap(), entry.style.word_wrap);
        }
        if (auto* box = qobject_cast<QPlainTextEdit*>(widget(entry.name))) {
            EXPECT_EQ(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
            EXPECT_EQ(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        }
    }
}

TEST_F(Window, OverlappingControlsLieInTheDescribedOrder)
{
    start();
    const std::vector<std::pair<std::string_view, std::string_view>> in_front_of{
        {"编辑框0", "超文本浏览框1"}, {"老数据1", "标签1"}, {"老数据2", "标签3"},
        {"老数据3", "标签10"},        {"新数据3", "标签10"}, {"邮箱", "标签2"},
        {"金额", "标签2"},            {"说明", "标签9"},     {"按钮3", "标签4"},
        {"按钮3减肥话术", "分组框4"}, {"按钮3电话", "分组框4"},
        {"超级链接框2", "超文本浏览框2"},
    };
    for (auto [front, back] : in_front_of) {
        SCOPED_TRACE(std::string(front) + " over " + std::string(back));
        ASSERT_EQ(widget(front)->parentWidget(), widget(back)->parentWidget());
        EXPECT_GT(stacking_index(widget(front)), stacking_index(widget(back)));
    }
}

TEST_F(Window, FixedCentredWindowWithItsCaption)
{
    start();
    MainWindow& main = window();
    EXPECT_EQ(main.windowTitle().toStdString(),
              "Talvano微商工具箱 1.9    永久免费  " + std::string(maker::kWebSiteHost));
    EXPECT_TRUE(main.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(main.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(main.minimumSize(), main.maximumSize()) << "the window cannot be resized";

    // The window manager has taken the window in: its outer size is the
    // described one, and it lies in the middle of the screen.
    process_events(300);
    const QRect outer = main.frameGeometry();
    EXPECT_EQ(outer.size(), QSize(window::kWindowWidth, window::kWindowHeight));
    const QRect screen = main.screen()->availableGeometry();
    EXPECT_LE(std::abs(outer.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(outer.center().y() - screen.center().y()), 1);
}

TEST_F(Window, StartsOnTheFirstPageWithTheNoticeAndHiddenExtras)
{
    start();
    auto* tabs = widget_as<QTabWidget>("选择夹1");
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(is_seen("编辑框0"));
    EXPECT_TRUE(content("编辑框0").starts_with(gbk("本工具只为方便微商用户")));
    EXPECT_FALSE(is_seen("超文本浏览框1"));
    EXPECT_FALSE(is_seen("标签0当前版"));
    EXPECT_EQ(content("标签0当前版"), "1.9") << "the version is read although never shown";
    // The box shows its notice from the top.
    auto* box = widget_as<QPlainTextEdit>("编辑框0");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->cursorForPosition(QPoint(4, 4)).blockNumber(), 0);
}

TEST_F(Window, FramesOfEveryPageShowTheirControlsWhenTheirPageIsSelected)
{
    start();
    for (std::string_view frame : {"分组框初级", "分组框中级", "分组框中级群素材", "分组框VIP"}) {
        SCOPED_TRACE(std::string(frame));
        select_page(frame);
        EXPECT_TRUE(is_seen(frame));
        for (const ControlEntry& entry : window::control_table()) {
            if (entry.parent == frame) {
                EXPECT_TRUE(is_seen(entry.name)) << entry.name;
            }
        }
    }
}

TEST_F(Window, EscapeDoesNotCloseAndMinimisingKeepsEveryContent)
{
    start();
    type_text("优惠代码", "abc");
    QTest::keyClick(&window(), Qt::Key_Escape);
    process_events(100);
    ASSERT_TRUE(window().isVisible());

    window().showMinimized();
    process_events(200);
    window().showNormal();
    process_events(200);
    EXPECT_EQ(content("优惠代码"), "abc");
    EXPECT_TRUE(content("编辑框0").starts_with(gbk("本工具只为方便微商用户")));
}

TEST_F(Window, HyperlinksOpenTheirOwnAddressAndTheForgottenPasswordLinkRunsItsHandler)
{
    start();
    press("超级链接框7");
    EXPECT_EQ(wait_for_opened_urls(1), std::vector<std::string>{"https://wx.qq.com/"});
    press("超级链接框15");
    process_events(300);
    EXPECT_EQ(opened_urls().size(), 1u) << "an empty address opens nothing";
    EXPECT_TRUE(content("编辑框0").starts_with(gbk("联盟针对90天以上未登录用户")));
}
