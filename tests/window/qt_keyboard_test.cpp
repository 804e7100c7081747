// The window driven from the keyboard alone: Tab reaches every control that
// reacts to a click, in the order of the description within a page; Space
// presses a button, Enter or Space a hyperlink; Ctrl+Tab and Ctrl+PgDn turn
// the pages; Esc and Enter never close the window.
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "host/charset.hpp"
#include "library/library_window_texts.hpp"
#include "platform/qt_desktop_text.hpp"
#include "places/maker_places.hpp"
#include "places/public_places.hpp"
#include "platform/qt_html_viewer.hpp"
#include "replies/reply_texts.hpp"
#include "support/reply_entries.hpp"
#include "support/qt_app_fixture.hpp"
#include "window/control_names.hpp"
#include "window/control_table.hpp"

namespace {

using window::ControlEntry;
using window::Kind;

class Keyboard : public AppFixture {
protected:
    // The widget that holds the keyboard focus in the window.
    QWidget* focused() { return window().focusWidget(); }

    std::string focused_name()
    {
        QWidget* widget = focused();
        return widget ? widget->objectName().toStdString() : std::string();
    }

    // A key as the keyboard gives it, to whatever holds the focus.
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = focused();
        ASSERT_NE(target, nullptr) << "nothing holds the focus";
        QTest::keyClick(target, key, modifiers);
        process_events();
    }

    void focus(std::string_view name)
    {
        window().select_page_of(name);
        widget(name)->setFocus(Qt::TabFocusReason);
        process_events();
    }

    int current_page() { return window().tab_control()->currentIndex(); }
};

bool in_web_view(QWidget* widget)
{
    for (; widget; widget = widget->parentWidget())
        if (qobject_cast<HtmlViewer*>(widget))
            return true;
    return false;
}

bool reached_by_tab(const ControlEntry& entry)
{
    switch (entry.kind) {
    case Kind::PushButton:
    case Kind::LineEdit:
    case Kind::MultiLineEdit: return true;
    default: return window::reacts_to_press(entry);
    }
}

// The pages of the control table, one a tab.
int page_count()
{
    const auto pages = std::count_if(window::control_table().begin(), window::control_table().end(),
                                     [](const ControlEntry& e) { return e.kind == Kind::TabPage; });
    return static_cast<int>(pages);
}

std::string_view reply_of(std::string_view control)
{
    return reply_entry(control).text;
}

} // namespace

TEST_F(Keyboard, TabWalksEveryPageInTheOrderOfTheDescriptionThenTheBigBox)
{
    start();
    QTabWidget* tabs = window().tab_control();
    QWidget* tab_row = tabs->tabBar();
    std::size_t reached = 0;
    std::size_t clickable = 0;
    for (int page = 0; page < tabs->count(); ++page) {
        const std::string page_name = tabs->widget(page)->objectName().toStdString();
        SCOPED_TRACE(page_name);
        std::vector<std::string> expected;
        for (const ControlEntry& entry : window::control_table()) {
            if (window::page_of(entry) == page_name && reached_by_tab(entry))
                expected.push_back(entry.name);
            clickable += window::page_of(entry) == page_name &&
                         (entry.kind == Kind::PushButton || window::reacts_to_press(entry));
        }
        expected.emplace_back(control::编辑框0);

        tabs->setCurrentIndex(page);
        tabs->setFocus(Qt::TabFocusReason);
        process_events();
        ASSERT_EQ(focused(), tab_row);
        std::vector<std::string> walked;
        for (int step = 0; step < 100; ++step) {
            key(Qt::Key_Tab);
            if (focused() == tab_row || !window::find_control(focused_name()))
                break;
            walked.push_back(focused_name());
        }
        // From the big box Tab goes back round to the tabs, or on the news
        // page into the web page shown, which has an order of its own.
        EXPECT_TRUE(focused() == tab_row || in_web_view(focused())) << focused_name();
        EXPECT_EQ(walked, expected);
        reached += walked.size() - 1;
    }
    std::printf("controls on the pages reached by Tab: %zu (of them reacting to a click: %zu)\n",
                reached, clickable);
}

TEST_F(Keyboard, SpaceOnAReplyButtonCopiesItsReply)
{
    start();
    for (std::string_view button : {control::按钮3减肥, control::按钮16, control::按钮27}) {
        SCOPED_TRACE(std::string(button));
        set_x_clipboard("另一个程序复制的内容");
        focus(button);
        key(Qt::Key_Space);
        EXPECT_TRUE(wait_for_x_clipboard(gbk(reply_of(button))));
        EXPECT_EQ(content(control::编辑框0), gbk(reply_of(button)));
        EXPECT_EQ(focused_name(), button) << "the focus stays on the button";
    }
}

TEST_F(Keyboard, EnterOrSpaceOnAHyperlinkOpensItsAddressOrRunsItsHandler)
{
    start();
    focus(control::超级链接框7);
    key(Qt::Key_Return);
    EXPECT_EQ(wait_for_opened_urls(1),
              std::vector<std::string>{std::string(places::WeChatWebClient)});
    focus(control::超级链接框3);
    key(Qt::Key_Space);
    EXPECT_EQ(wait_for_opened_urls(2).back(), maker::kWebSite);
    focus(control::超级链接框2);
    key(Qt::Key_Enter); // the keypad's Enter
    EXPECT_EQ(wait_for_opened_urls(3).back(), maker::kTutorialVideo);

    // 超级链接框15 has no address: its handler shows how to get a password back.
    focus(control::超级链接框15);
    key(Qt::Key_Return);
    process_events(300);
    EXPECT_EQ(opened_urls().size(), 3u);
    EXPECT_TRUE(content(control::编辑框0).starts_with(gbk("联盟针对90天以上未登录用户")));

    // The red label opens the payment address of the current inputs.
    focus(control::标签4);
    key(Qt::Key_Space);
    const std::vector<std::string> opened = wait_for_opened_urls(4);
    ASSERT_EQ(opened.size(), 4u);
    EXPECT_TRUE(opened.back().starts_with(std::string(places::PaymentAddressScheme) +
                                          std::string(places::PaymentPageHost)))
        << opened.back();
    EXPECT_TRUE(window().isVisible());
}

TEST_F(Keyboard, AHyperlinkReachedByTabShowsItsFocus)
{
    start();
    QWidget* link = widget(control::超级链接框6);
    const QImage without = link->grab().toImage();
    focus(control::按钮1生成短网址); // the control before it
    key(Qt::Key_Tab);
    ASSERT_EQ(focused_name(), control::超级链接框6);
    EXPECT_NE(link->grab().toImage(), without);
}

TEST_F(Keyboard, CtrlTabAndCtrlPageKeysTurnThePagesFromAnyControl)
{
    start();
    // Keys held down in a line, a multi-line box, the big box and on the tabs.
    for (std::string_view holder :
         {control::老数据1, control::编辑框1, control::编辑框0, control::按钮1}) {
        SCOPED_TRACE(std::string(holder));
        focus(holder);
        window().tab_control()->setCurrentIndex(0);
        const Text before = content(holder);
        const int last_page = page_count() - 1;
        const std::pair<std::pair<Qt::Key, Qt::KeyboardModifiers>, int> steps[] = {
            {{Qt::Key_Tab, Qt::ControlModifier}, 1},
            {{Qt::Key_PageDown, Qt::ControlModifier}, 2},
            {{Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier}, 1},
            {{Qt::Key_PageUp, Qt::ControlModifier}, 0},
            {{Qt::Key_PageUp, Qt::ControlModifier}, last_page}, // round to the last
            {{Qt::Key_Tab, Qt::ControlModifier}, 0},
        };
        for (const auto& [press, page] : steps) {
            if (holder != control::编辑框0)
                widget(holder)->setFocus(Qt::OtherFocusReason); // its page may be behind now
            key(press.first, press.second);
            EXPECT_EQ(current_page(), page);
        }
        EXPECT_EQ(content(holder), before) << "the keys typed nothing";
    }
}

TEST_F(Keyboard, EscapeAndEnterNeitherCloseTheWindowNorMoveTheFocus)
{
    start();
    for (std::string_view holder :
         {control::按钮1, control::老数据1, control::优惠代码, control::按钮31}) {
        SCOPED_TRACE(std::string(holder));
        focus(holder);
        for (Qt::Key pressed : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            key(pressed);
            process_events(50);
            EXPECT_TRUE(window().isVisible());
            EXPECT_EQ(focused_name(), holder);
        }
    }
    window().tab_control()->setFocus(Qt::TabFocusReason);
    key(Qt::Key_Escape);
    key(Qt::Key_Return);
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(opened_urls().empty());
}

// Whatever kind of control the keyboard reaches shows a frame two pixels wide
// in the highlight colour along its edge (on the row of tabs, round the tab
// in front), as the screen shows it.
TEST_F(Keyboard, TheControlInFocusIsFramedTwoPixelsWideInTheHighlightColour)
{
    start();
    const QColor highlight = window().palette().color(QPalette::Active, QPalette::Highlight);
    for (std::string_view name : {control::按钮1, control::老数据1, control::编辑框1,
                                  control::超级链接框6, control::编辑框0, control::选择夹1}) {
        SCOPED_TRACE(std::string(name));
        QWidget* control = widget(name);
        QRect area = control->rect();
        if (auto* tabs = qobject_cast<QTabWidget*>(control)) {
            control = tabs->tabBar();
            area = tabs->tabBar()->tabRect(tabs->currentIndex());
        }
        window().select_page_of(name);
        control->setFocus(Qt::TabFocusReason);
        process_events(100);
        ASSERT_TRUE(control->hasFocus());
        const QImage shown = window().screen()->grabWindow(window().winId()).toImage();
        const QRect on_window(control->mapTo(&window(), area.topLeft()), area.size());
        const QPoint centre = on_window.center();
        for (int depth : {0, 1}) {
            const QPoint edges[] = {{on_window.left() + depth, centre.y()},
                                    {on_window.right() - depth, centre.y()},
                                    {centre.x(), on_window.top() + depth},
                                    {centre.x(), on_window.bottom() - depth}};
            for (const QPoint& at : edges)
                EXPECT_EQ(QColor(shown.pixel(at)), highlight)
                    << "at " << at.x() << "," << at.y() << " of " << on_window.left() << ","
                    << on_window.top() << " " << on_window.width() << "x" << on_window.height();
        }
    }
}

// Shift+F10 opens the menu of the button in focus as the Menu key does, each
// pressed on the real keyboard of the X display.
TEST_F(Keyboard, ShiftF10OpensAButtonsMenuAsTheMenuKeyDoes)
{
    start();
    for (const char* keys : {"Menu", "shift+F10"}) {
        SCOPED_TRACE(keys);
        focus(control::按钮3减肥);
        QStringList offered;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&offered] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible())
                return;
            for (const QAction* action : menu->actions())
                offered << action->text();
            menu->close();
        });
        watch.start();
        QProcess xdotool;
        EXPECT_TRUE(
            run_while_serving(xdotool, QStringLiteral("xdotool"),
                              {QStringLiteral("windowactivate"), QStringLiteral("--sync"),
                               QString::number(window().winId()), QStringLiteral("key"),
                               QStringLiteral("--clearmodifiers"), QString::fromLatin1(keys)}));
        for (int round = 0; round < 100 && offered.isEmpty(); ++round)
            process_events(50);
        EXPECT_EQ(offered, (QStringList{ui_text(library::kEditReplyAction),
                                        ui_text(library::kOpenLibraryFromButton)}));
        EXPECT_EQ(focused_name(), control::按钮3减肥);
    }
}
