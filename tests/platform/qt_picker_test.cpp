// The picker on the real X display, with the program started in-process:
// search, keys, the input method's Enter, the clipboard as another client
// reads it, and the library's use stamps.
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "companion/companion_texts.hpp"
#include "companion/picked_reply.hpp"
#include "host/charset.hpp"
#include "library/library_store.hpp"
#include "library/library_service.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_picker_window.hpp"
#include "support/qt_app_fixture.hpp"
#include "window/control_names.hpp"

namespace {

constexpr std::string_view kElsewhere = "另一个程序复制的内容";

class Picker : public AppFixture {
protected:
    PickerWindow& open_picker()
    {
        if (!picker_)
            picker_ = std::make_unique<PickerWindow>(host(), program().library());
        picker_->open();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(picker_.get()));
        return *picker_;
    }
    QLineEdit& search() { return *picker_->search(); }
    int current_row() { return picker_->rows()->currentIndex().row(); }
    int row_count() { return picker_->rows()->model()->rowCount(); }
    QString row_text(int row)
    {
        const QAbstractItemModel& rows = *picker_->rows()->model();
        return rows.data(rows.index(row, 0)).toString();
    }
    void type(std::string_view utf8)
    {
        QTest::keyClicks(&search(), ui_text(utf8));
        process_events();
    }
    void key(Qt::Key pressed)
    {
        QTest::keyClick(&search(), pressed);
        process_events();
    }
    void compose(std::string_view preedit, std::string_view commit = {})
    {
        QInputMethodEvent event(ui_text(preedit), {});
        if (!commit.empty())
            event.setCommitString(ui_text(commit));
        QCoreApplication::sendEvent(&search(), &event);
        process_events();
    }

    std::unique_ptr<PickerWindow> picker_;
};

TEST_F(Picker, OpensNearThePointerAboveEveryWindowWithTheSearchFocused)
{
    start();
    QCursor::setPos(300, 200);
    process_events();
    PickerWindow& picker = open_picker();
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == &search(); }));
    EXPECT_TRUE(picker.windowFlags().testFlag(Qt::Popup) ||
                picker.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    const QRect shown = picker.frameGeometry();
    EXPECT_LT((shown.topLeft() - QPoint(300, 200)).manhattanLength(), 60)
        << shown.x() << "," << shown.y();
    // Every built-in reply that copies something, eight rows in sight.
    const library::ReplyLibrary builtin;
    EXPECT_EQ(row_count(),
              static_cast<int>(
                  companion::picker_matches(builtin, library::ReplySearch(builtin), "").size()));
    const int row_height = picker.rows()->sizeHintForRow(0);
    EXPECT_GE(picker.rows()->viewport()->height(), companion::kPickerRows * row_height - 8);
    EXPECT_LT(picker.rows()->viewport()->height(), (companion::kPickerRows + 1) * row_height);

    // Near the screen's corner it stays whole on the screen.
    key(Qt::Key_Escape);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCursor::setPos(screen.bottomRight() - QPoint(2, 2));
    process_events();
    open_picker();
    EXPECT_TRUE(screen.contains(picker.geometry())) << picker.x() << "," << picker.y();
}

TEST_F(Picker, KeysMoveThroughTheRowsAndEscLeavesTheClipboardAsItWas)
{
    start();
    set_x_clipboard(kElsewhere);
    PickerWindow& picker = open_picker();
    QSignalSpy picked(&picker, &PickerWindow::picked);
    QSignalSpy dismissed(&picker, &PickerWindow::dismissed);
    ASSERT_GT(row_count(), 2 * companion::kPickerRows);

    struct Step {
        Qt::Key key;
        int row; // -1: further than one row down, before the last
    };
    const std::vector<Step> steps = {
        {Qt::Key_Down, 1}, {Qt::Key_Down, 2},      {Qt::Key_Up, 1},     {Qt::Key_Up, 0},
        {Qt::Key_Up, 0},   {Qt::Key_PageDown, -1}, {Qt::Key_PageUp, 0},
    };
    for (const Step& step : steps) {
        key(step.key);
        if (step.row >= 0)
            EXPECT_EQ(current_row(), step.row) << step.key;
        else
            EXPECT_TRUE(current_row() > 1 && current_row() < row_count() - 1) << current_row();
    }
    EXPECT_EQ(search().text(), QString()) << "the keys move the rows, they type nothing";

    type("jf");
    key(Qt::Key_Escape);
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(dismissed.count(), 1);
    EXPECT_EQ(picked.count(), 0);
    EXPECT_EQ(read_x_clipboard(), kElsewhere);
    EXPECT_FALSE(std::filesystem::exists(library::library_path(folder().path())));
}

TEST_F(Picker, EnterPutsTheFoundReplyOnTheClipboardAndItComesFirstNextTime)
{
    start();
    PickerWindow& picker = open_picker();
    QSignalSpy picked(&picker, &PickerWindow::picked);
    type("jf");
    ASSERT_GT(row_count(), 1);
    key(Qt::Key_Down);
    const QString chosen = row_text(1);
    const library::ReplyLibrary& library = program().library().library();
    const library::Reply reply = *library.find(
        companion::picker_matches(library, library::ReplySearch(library), "jf").at(1));
    EXPECT_EQ(chosen, to_desktop_text(companion::picker_row(reply)));
    key(Qt::Key_Return);

    EXPECT_FALSE(picker.isVisible());
    ASSERT_EQ(picked.count(), 1);
    EXPECT_TRUE(wait_for_x_clipboard(reply.action == TextAction::NoticeThenCopy ? reply.copied
                                                                                : reply.text));

    // Last used first, also in another search.
    process_events();
    open_picker();
    EXPECT_EQ(row_text(0), chosen);
    // A click picks as Enter does.
    QTest::mouseClick(picker.rows()->viewport(), Qt::LeftButton, {},
                      picker.rows()->visualRect(picker.rows()->model()->index(2, 0)).center());
    process_events();
    EXPECT_FALSE(picker.isVisible());
    ASSERT_EQ(picked.count(), 2);
}

// Between the key and the picker on screen nothing is listed again that has
// not changed; a pick comes first once its use stamp is saved, listed while
// the picker is hidden.
TEST_F(Picker, OpeningAgainListsAgainOnlyWhatChanged)
{
    start();
    PickerWindow& picker = open_picker();
    key(Qt::Key_Down);
    key(Qt::Key_Escape);
    QSignalSpy listed_again(picker.rows()->model(), &QAbstractItemModel::modelReset);
    open_picker();
    EXPECT_EQ(listed_again.count(), 0);
    EXPECT_EQ(current_row(), 0);

    type("jf");
    key(Qt::Key_Down);
    const QString chosen = row_text(1);
    key(Qt::Key_Return);
    const auto file = library::library_path(folder().path());
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(file); }));
    open_picker();
    EXPECT_EQ(search().text(), QString());
    EXPECT_EQ(current_row(), 0);
    EXPECT_EQ(row_text(0), chosen);
}

// Another copy of the program changed the library file while the picker was
// hidden: the picker opens at once with what it kept, reads the file once
// it is on screen and lists the new reply.
TEST_F(Picker, ALibraryFileChangedElsewhereIsListedOnceThePickerShows)
{
    start();
    open_picker();
    key(Qt::Key_Escape);
    folder().write_file("话术.ini", gbk("[我的话术]\r\n标题1=新到的话术\r\n内容1=刚加的一条\r\n"));
    open_picker();
    compose("", "刚加的一条");
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return row_count() == 1 && row_text(0) == QStringLiteral("刚加的一条"); }));
}

// The reply is handed on (pasted) before its use stamp is saved: saving
// writes the whole library file, which held up the program's answer to the
// chat asking for the pasted text. The stamp is saved soon after.
TEST_F(Picker, EnterHandsTheReplyOnBeforeItsUseStampIsSaved)
{
    start();
    PickerWindow& picker = open_picker();
    const auto file = library::library_path(folder().path());
    std::vector<bool> saved_when_picked;
    QObject::connect(&picker, &PickerWindow::picked,
                     [&] { saved_when_picked.push_back(std::filesystem::exists(file)); });
    type("jf");
    key(Qt::Key_Return);
    ASSERT_EQ(saved_when_picked, std::vector<bool>{false});
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(file); }));
}

TEST_F(Picker, WhileTheInputMethodComposesEnterIsItsOwn)
{
    start();
    set_x_clipboard(kElsewhere);
    PickerWindow& picker = open_picker();
    QSignalSpy picked(&picker, &PickerWindow::picked);

    compose("jian fei");
    key(Qt::Key_Return);
    EXPECT_TRUE(picker.isVisible());
    EXPECT_EQ(picked.count(), 0);
    EXPECT_EQ(read_x_clipboard(), kElsewhere);

    // The input method commits its candidate; then Enter picks.
    compose("", "减肥");
    EXPECT_EQ(search().text(), QStringLiteral("减肥"));
    ASSERT_GT(row_count(), 0);
    key(Qt::Key_Return);
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(picked.count(), 1);
}

TEST_F(Picker, PlaceholdersAreFilledFromTheWindowsBoxes)
{
    folder().write_file("话术.ini", gbk("[我的话术]\r\n标题1=专属暗号\r\n"
                                        "内容1=\\=您的优惠码是{优惠代码}\\r\\n金额{金额}元\r\n"));
    start();
    set_content(control::优惠代码, "VIP888");
    set_content(control::金额, "9.9");
    open_picker();
    type("zsah");
    ASSERT_EQ(row_count(), 1);
    EXPECT_EQ(row_text(0), QStringLiteral("您的优惠码是{优惠代码}"));
    key(Qt::Key_Return);
    EXPECT_TRUE(wait_for_x_clipboard(gbk("您的优惠码是VIP888\r\n金额9.9元")));
}

// A first line wider than the picker is cut short with "…" in its row: the
// rows are as wide as the list, which never scrolls sideways.
TEST_F(Picker, ALongFirstLineIsElidedWithoutASidewaysScrollBar)
{
    std::string line;
    for (int i = 0; i < 40; ++i)
        line += "很长的一行话术";
    folder().write_file("话术.ini",
                        gbk("[我的话术]\r\n标题1=长话术\r\n内容1=\\=" + line + "\\r\\n第二行\r\n"));
    start();
    PickerWindow& picker = open_picker();
    compose("", "长话术");
    ASSERT_EQ(row_count(), 1);
    EXPECT_EQ(row_text(0), ui_text(line));
    QListView& rows = *picker.rows();
    EXPECT_FALSE(rows.horizontalScrollBar()->isVisible());
    EXPECT_LE(rows.visualRect(rows.model()->index(0, 0)).width(), rows.viewport()->width());
    EXPECT_GT(rows.fontMetrics().horizontalAdvance(ui_text(line)), rows.viewport()->width())
        << "the line must be wider than the list for the case to tell";
}

TEST_F(Picker, NothingFoundEnterDoesNothing)
{
    start();
    set_x_clipboard(kElsewhere);
    PickerWindow& picker = open_picker();
    QSignalSpy picked(&picker, &PickerWindow::picked);
    type("qqqqqqzzzz");
    EXPECT_EQ(row_count(), 0);
    key(Qt::Key_Return);
    EXPECT_TRUE(picker.isVisible());
    EXPECT_EQ(picked.count(), 0);
    EXPECT_EQ(read_x_clipboard(), kElsewhere);
}

// Counts the timer events delivered to a widget and everything it holds.
class TimerCount : public QObject {
public:
    explicit TimerCount(QWidget& widget) : widget_(widget) { qApp->installEventFilter(this); }
    ~TimerCount() override { qApp->removeEventFilter(this); }
    TimerCount(const TimerCount&) = delete;
    TimerCount& operator=(const TimerCount&) = delete;

    int count() const { return count_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Timer)
            for (QObject* at = watched; at; at = at->parent())
                if (at == &widget_) {
                    ++count_;
                    fprintf(stderr, "TIMER %s %s id=%d\n", watched->metaObject()->className(),
                            qPrintable(watched->objectName()),
                            static_cast<QTimerEvent*>(event)->timerId());
                }
        return false;
    }

private:
    QWidget& widget_;
    int count_ = 0;
};

// Hidden in the tray, the program sleeps until the seller calls on it: the
// closed picker keeps no timer running (its search field kept the focus of a
// hidden window, and its cursor blinking, twice a second for good).
TEST_F(Picker, ClosedWhileTheWindowIsHiddenItRunsNoTimer)
{
    struct Case {
        const char* how;
        Qt::Key key;
        bool stamps; // the reply's use stamp is saved once, a little later
    };
    const std::vector<Case> cases = {{"Esc", Qt::Key_Escape, false},
                                     {"Enter", Qt::Key_Return, true}};
    start();
    window().hide();
    const auto file = library::library_path(folder().path());
    for (const Case& closing : cases) {
        PickerWindow& picker = open_picker();
        ASSERT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == &search(); }));
        key(closing.key);
        ASSERT_FALSE(picker.isVisible()) << closing.how;
        if (closing.stamps) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(file); }));
        }
        const TimerCount timers(picker);
        // Three blinks of a cursor (every 500 ms) if one still blinked.
        QTest::qWait(1600);
        EXPECT_EQ(timers.count(), 0) << "after " << closing.how;
    }
}

} // namespace
