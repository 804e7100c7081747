// The main window as the user meets it: built from its description, fixed in
// size, every control where the description puts it.
#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScreen>
#include <QTabWidget>
#include <QTextBlock>
#include <QTest>
#include <QWindow>
#include <memory>
#include <set>

#include "places/maker_places.hpp"
#include "host/charset.hpp"
#include "platform/qt_desktop_text.hpp"
#include "support/qt_app_fixture.hpp"
#include "support/qt_caption_fit.hpp"
#include "window/control_table.hpp"
#include "platform/qt_controls.hpp"
#include "platform/qt_main_window.hpp"
#include "window/control_names.hpp"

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

} // namespace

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
        const int height = window::reaches_bottom_edge(entry) ? window().height() - entry.place.top
                                                              : entry.place.height;
        EXPECT_EQ(widget->size(), QSize(entry.place.width, height));
        EXPECT_EQ(!widget->isHidden(), entry.visible);
    }
}

TEST_F(Window, CaptionsAndInitialContentsAreTheDescribedTexts)
{
    // Boxes filled from the settings file show what it holds, so this start
    // has a file that holds nothing.
    start();
    const std::set<ControlName, std::less<>> from_settings{
        control::优惠代码, control::邮箱,    control::金额,    control::说明,
        control::老数据1,  control::老数据2, control::老数据3, control::新数据1,
        control::新数据2,  control::新数据3, control::我的版权};
    for (const ControlEntry& entry : window::control_table()) {
        SCOPED_TRACE(entry.name);
        if (entry.kind == Kind::TabPage || entry.kind == Kind::TabControl ||
            entry.kind == Kind::HtmlViewer)
            continue;
        const Text expected = from_settings.count(entry.name) ? Text{} : gbk(entry.caption);
        EXPECT_EQ(content(entry.name), expected);
    }
    // A tab for every page of the table, in its order, under the page's caption.
    std::vector<std::string> table_pages;
    for (const ControlEntry& entry : window::control_table())
        if (entry.kind == Kind::TabPage)
            table_pages.emplace_back(entry.caption);
    auto* tabs = widget_as<QTabWidget>(control::选择夹1);
    ASSERT_NE(tabs, nullptr);
    std::vector<std::string> shown_tabs;
    shown_tabs.reserve(static_cast<std::size_t>(tabs->count()));
    for (int i = 0; i < tabs->count(); ++i)
        shown_tabs.push_back(tabs->tabText(i).toStdString());
    EXPECT_EQ(shown_tabs, table_pages);
    const std::vector<std::string> tab_captions{"常用工具", "教程", "销售话术",
                                                "支付宝",   "素材", "最新资讯"};
    EXPECT_EQ(table_pages, tab_captions);
}

TEST_F(Window, FontsColoursWrappingAndScrollBars)
{
    start();
    const QFont box = widget(control::编辑框0)->font();
    EXPECT_EQ(QFontInfo(box).pixelSize(), 16);
    EXPECT_FALSE(box.bold());
    for (std::string_view bold : {control::按钮3减肥话术, control::标签4}) {
        SCOPED_TRACE(std::string(bold));
        EXPECT_EQ(QFontInfo(widget(bold)->font()).pixelSize(), 12);
        EXPECT_TRUE(widget(bold)->font().bold());
    }
    for (std::string_view red : {control::标签4, control::标签0当前版})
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
        {control::编辑框0, control::超文本浏览框1},
        {control::老数据1, control::标签1},
        {control::老数据2, control::标签3},
        {control::老数据3, control::标签10},
        {control::新数据3, control::标签10},
        {control::邮箱, control::标签2},
        {control::金额, control::标签2},
        {control::说明, control::标签9},
        {control::按钮3, control::标签4},
        {control::按钮3减肥话术, control::分组框4},
        {control::按钮3电话, control::分组框4},
        {control::超级链接框2, control::超文本浏览框2},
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

// The big box is described taller than the client area. It ends at the
// window's bottom edge instead, so its last line can be scrolled into sight;
// the viewer at its place likewise.
TEST_F(Window, TheBigBoxShowsItsLastLineAboveTheWindowsBottomEdge)
{
    start();
    process_events(300); // the window manager's frame is known
    for (std::string_view name : {control::编辑框0, control::超文本浏览框1}) {
        SCOPED_TRACE(std::string(name));
        const QRect place(widget(name)->mapTo(&window(), QPoint(0, 0)), widget(name)->size());
        EXPECT_EQ(place.bottom(), window().rect().bottom());
    }
    auto* box = widget_as<QPlainTextEdit>(control::编辑框0);
    ASSERT_NE(box, nullptr);
    std::string long_reply;
    for (int line = 1; line <= 60; ++line)
        long_reply += "第" + std::to_string(line) + "行\r\n";
    set_content(control::编辑框0, gbk(long_reply + "最后一行"));
    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
    process_events();
    const QRect last_line = box->cursorRect();
    EXPECT_EQ(box->cursorForPosition(last_line.center()).block().text(),
              QStringLiteral("最后一行"));
    const QRect on_window(box->viewport()->mapTo(&window(), last_line.topLeft()), last_line.size());
    EXPECT_TRUE(window().rect().contains(on_window))
        << "the last line at " << on_window.top() << " to " << on_window.bottom() << ", the window "
        << window().height() << " high";
}

TEST_F(Window, StartsOnTheFirstPageWithTheNoticeAndHiddenExtras)
{
    start();
    auto* tabs = widget_as<QTabWidget>(control::选择夹1);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(is_seen(control::编辑框0));
    EXPECT_TRUE(content(control::编辑框0).starts_with(gbk("本工具只为方便微商用户")));
    EXPECT_FALSE(is_seen(control::超文本浏览框1));
    EXPECT_FALSE(is_seen(control::标签0当前版));
    EXPECT_EQ(content(control::标签0当前版), "1.9") << "the version is read although never shown";
    // The box shows its notice from the top.
    auto* box = widget_as<QPlainTextEdit>(control::编辑框0);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->cursorForPosition(QPoint(4, 4)).blockNumber(), 0);
}

TEST_F(Window, FramesOfEveryPageShowTheirControlsWhenTheirPageIsSelected)
{
    start();
    for (std::string_view frame : {control::分组框初级, control::分组框中级,
                                   control::分组框中级群素材, control::分组框VIP}) {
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
    type_text(control::优惠代码, "abc");
    QTest::keyClick(&window(), Qt::Key_Escape);
    process_events(100);
    ASSERT_TRUE(window().isVisible());

    window().showMinimized();
    process_events(200);
    window().showNormal();
    process_events(200);
    EXPECT_EQ(content(control::优惠代码), "abc");
    EXPECT_TRUE(content(control::编辑框0).starts_with(gbk("本工具只为方便微商用户")));
}

TEST_F(Window, HyperlinksOpenTheirOwnAddressAndTheForgottenPasswordLinkRunsItsHandler)
{
    start();
    press(control::超级链接框7);
    EXPECT_EQ(wait_for_opened_urls(1), std::vector<std::string>{"https://wx.qq.com/"});
    press(control::超级链接框15);
    process_events(300);
    EXPECT_EQ(opened_urls().size(), 1u) << "an empty address opens nothing";
    EXPECT_TRUE(content(control::编辑框0).starts_with(gbk("联盟针对90天以上未登录用户")));
}

TEST_F(Window, EditBoxesHoldTextsBeyondQtsDefaultLimit)
{
    // 40,000 characters, Chinese and Latin, set by a handler and pasted by the user.
    QString long_text;
    while (long_text.size() < 40000)
        long_text += QStringLiteral("码A");
    const Text gbk_text = from_desktop_text(long_text);
    start();
    for (std::string_view box : {control::优惠代码, control::老数据1, control::编辑框0}) {
        SCOPED_TRACE(std::string(box));
        set_content(box, gbk_text);
        EXPECT_EQ(content(box), gbk_text);

        set_content(box, {});
        set_x_clipboard(long_text.toStdString());
        widget(box)->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(widget(box), Qt::Key_V, Qt::ControlModifier);
        process_events();
        EXPECT_EQ(content(box), gbk_text);
    }
}

TEST_F(Window, WordWrappedLabelsShowEveryLineWithinTheirPlace)
{
    start();
    std::size_t wrapped = 0;
    for (const ControlEntry& entry : window::control_table()) {
        if (!entry.style.word_wrap)
            continue;
        SCOPED_TRACE(entry.name);
        auto* label = widget_as<QLabel>(entry.name);
        ASSERT_NE(label, nullptr);
        const int needed = label->heightForWidth(label->width());
        EXPECT_GT(needed, 3 * QFontInfo(label->font()).pixelSize())
            << "the caption takes several lines";
        EXPECT_LE(needed, label->height());
        ++wrapped;
    }
    EXPECT_EQ(wrapped, 2u);
}

TEST_F(Window, OneLineCaptionsOfLabelsAndHyperlinksFitTheirWidth)
{
    start();
    for (const ControlEntry& entry : window::control_table()) {
        auto* label = qobject_cast<PressableLabel*>(widget(entry.name));
        if (!label || label->wordWrap() || !label->isVisibleTo(&window()))
            continue;
        SCOPED_TRACE(entry.name);
        // Where the ink of the last run of characters ends.
        const QString caption = label->text();
        const qsizetype last_run = caption.lastIndexOf(QLatin1Char(' ')) + 1;
        const QFontMetricsF metrics(label->font());
        const qreal ink_end =
            label->caption_x(last_run) + metrics.boundingRect(caption.mid(last_run)).right();
        EXPECT_LE(ink_end, label->contentsRect().right() + 1);
    }
}

TEST_F(Window, EveryCaptionFitsItsControl)
{
    start();
    EXPECT_EQ(every_caption_cut(*this), std::vector<std::string>{});
}

TEST_F(Window, EditBoxMenusSpeakChinese)
{
    start();
    // What each action reads, without its access key and shortcut.
    const auto shown = [](const QMenu& menu) {
        std::vector<std::string> texts;
        for (const QAction* action : menu.actions()) {
            if (action->isSeparator())
                continue;
            QString text = action->text().section(QLatin1Char('\t'), 0, 0);
            text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
            text.remove(QLatin1Char('&'));
            texts.push_back(text.toStdString());
        }
        return texts;
    };
    const std::vector<std::string> expected{"撤消", "重做", "剪切", "复制", "粘贴", "删除", "全选"};
    std::unique_ptr<QMenu> line(
        widget_as<QLineEdit>(control::优惠代码)->createStandardContextMenu());
    EXPECT_EQ(shown(*line), expected);
    for (std::string_view name : {control::编辑框0, control::我的版权}) {
        std::unique_ptr<QMenu> box(widget_as<QPlainTextEdit>(name)->createStandardContextMenu());
        EXPECT_EQ(shown(*box), expected) << name;
    }
}
