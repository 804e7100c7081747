// The reply library on the real window and X clipboard: the edit dialog of a
// reply button, the library window opened with Ctrl+K, finding and using a
// reply by typing, own replies with placeholders, and reply packs. The menus
// and dialogs run their own event loops, so each test queues what the seller
// does in them before the step that opens them.
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "host/charset.hpp"
#include "library/library_contents.hpp"
#include "library/library_store.hpp"
#include "library/library_texts.hpp"
#include "library/library_window_texts.hpp"
#include "library/reply_packs.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_library_window.hpp"
#include "platform/qt_program.hpp"
#include "platform/qt_reply_editor.hpp"
#include "platform/qt_reply_library.hpp"
#include "replies/reply_texts.hpp"
#include "support/reply_entries.hpp"
#include "support/qt_app_fixture.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"
#include "window/control_names.hpp"

namespace {

using library_test::contents;
using library_test::Detail;

constexpr std::string_view kElsewhere = "另一个程序复制的内容";

// A text as typed into a dialog (UTF-8, LF) the way the program keeps it.
Text typed(const std::string& utf8)
{
    return from_desktop_text(QString::fromStdString(utf8));
}

std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class Library : public AppFixture {
protected:
    Library()
    {
        QObject::connect(&seller_, &QTimer::timeout, [this] { next_step(); });
        seller_.start(20);
    }

    // What the seller does once the next menu or dialog is open: a step
    // returns false until its menu or dialog is there.
    void then(std::function<bool()> step) { steps_.push_back(std::move(step)); }

    // In the open menu, the item with this caption.
    void then_choose(std::string_view caption)
    {
        then([caption] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return false;
            for (QAction* action : menu->actions())
                if (action->text() == ui_text(caption))
                    menu->setActiveAction(action);
            QTest::keyClick(menu, Qt::Key_Return);
            return true;
        });
    }

    // In the open reply editor: the texts typed (those given), then a button.
    void then_edit(const std::optional<std::string>& text, const std::optional<std::string>& copied,
                   const char* button, const std::optional<std::string>& title = std::nullopt)
    {
        then([=] {
            auto* editor = qobject_cast<ReplyEditor*>(QApplication::activeModalWidget());
            if (!editor)
                return false;
            if (title)
                editor->findChild<QLineEdit*>("title")->setText(QString::fromStdString(*title));
            if (text)
                editor->findChild<QPlainTextEdit*>("text")->setPlainText(
                    QString::fromStdString(*text));
            if (copied)
                editor->findChild<QPlainTextEdit*>("copied")->setPlainText(
                    QString::fromStdString(*copied));
            editor->findChild<QPushButton*>(button)->click();
            return true;
        });
    }

    // A right-click on the control, as the mouse gives it.
    void right_click(std::string_view name)
    {
        window().select_page_of(name);
        process_events();
        QWidget* target = widget(name);
        const QPoint at = target->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
        QCoreApplication::sendEvent(target, &event);
        process_events();
        EXPECT_TRUE(steps_.empty()) << "a step of the seller was not taken";
    }

    void press_ctrl_k()
    {
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window()));
        QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : &window();
        QTest::keyClick(focus, Qt::Key_K, Qt::ControlModifier);
        process_events();
    }

    LibraryWindow& library_window() { return program().reply_library().library_window(); }
    QLineEdit* search() { return library_window().findChild<QLineEdit*>("search"); }
    QListView* listed() { return library_window().findChild<QListView*>("replies"); }
    int listed_count() { return listed()->model()->rowCount(); }
    library::ReplyId listed_id(int row)
    {
        return static_cast<library::ReplyId>(
            listed()->model()->index(row, 0).data(Qt::UserRole).toULongLong());
    }
    void choose_row(int row) { listed()->setCurrentIndex(listed()->model()->index(row, 0)); }
    QListWidget* groups() { return library_window().findChild<QListWidget*>("groups"); }
    std::string note() { return library_window().findChild<QLabel*>("note")->text().toStdString(); }
    void choose_group(int row)
    {
        groups()->clearSelection();
        groups()->item(row)->setSelected(true);
        process_events();
    }

    // The library window's button with this caption, clicked.
    void click_library_button(std::string_view caption)
    {
        for (QPushButton* button : library_window().findChildren<QPushButton*>())
            if (button->text() == ui_text(caption)) {
                button->click();
                process_events();
                EXPECT_TRUE(steps_.empty()) << "a step of the seller was not taken";
                return;
            }
        ADD_FAILURE() << "no button " << caption;
    }

    void open_library()
    {
        program().reply_library().open_library();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&library_window()));
    }

    const library::Reply& current_reply()
    {
        const auto id = static_cast<library::ReplyId>(
            listed()->currentIndex().data(Qt::UserRole).toULongLong());
        return *library_window().library().find(id);
    }

    // Once every save asked for is done.
    std::string library_file()
    {
        if (running())
            program().host().finish_ini_writes();
        return file_bytes(library::library_path(folder().path()));
    }

private:
    void next_step()
    {
        if (!steps_.empty() && steps_.front()())
            steps_.pop_front();
    }

    std::deque<std::function<bool()>> steps_;
    QTimer seller_;
};

struct EditCase {
    const char* name;
    ControlName button;
    std::string text;
    std::string copied; // the two-text button only
};

class EditedReply : public Library, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditedReply, IsShownAndCopiedByItsButtonAfterARestartAndRestoringGivesTheBuiltinBytes)
{
    const EditCase& c = GetParam();
    const ReplyEntry& builtin = reply_entry(c.button);
    const bool two_texts = builtin.action == TextAction::NoticeThenCopy;
    const std::string expected_copy = two_texts ? c.copied : c.text;
    start();

    set_x_clipboard(kElsewhere);
    then_choose(library::kEditReplyAction);
    then_edit(c.text, two_texts ? std::optional(c.copied) : std::nullopt, "save");
    right_click(c.button);
    // Saved, then shown and copied as a press shows it.
    EXPECT_EQ(content(control::编辑框0), typed(c.text));
    EXPECT_TRUE(wait_for_x_clipboard(typed(expected_copy)));
    EXPECT_NE(library_file(), "");

    restart();
    set_x_clipboard(kElsewhere);
    click(c.button);
    EXPECT_EQ(content(control::编辑框0), typed(c.text));
    EXPECT_TRUE(wait_for_x_clipboard(typed(expected_copy)));

    then_choose(library::kEditReplyAction);
    then_edit(std::nullopt, std::nullopt, "restore");
    right_click(c.button);
    set_x_clipboard(kElsewhere);
    click(c.button);
    EXPECT_EQ(content(control::编辑框0), gbk(builtin.text));
    EXPECT_TRUE(wait_for_x_clipboard(gbk(two_texts ? builtin.copied : builtin.text)));
}

INSTANTIATE_TEST_SUITE_P(Buttons, EditedReply,
                         ::testing::Values(EditCase{"one_text", control::按钮10,
                                                    "亲，痘痘长了多久啦？\n几天还是几个月？", ""},
                                           EditCase{"two_texts", control::按钮4,
                                                    "成分：天然植物\n放心使用", "天然植物"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Library, CancelledEditChangesNothing)
{
    start();
    then_choose(library::kEditReplyAction);
    then_edit("不要的文字", std::nullopt, "cancel");
    right_click(control::按钮10);
    EXPECT_FALSE(std::filesystem::exists(library::library_path(folder().path())));
    click(control::按钮10);
    EXPECT_TRUE(wait_for_x_clipboard(gbk(reply_entry(control::按钮10).text)));
}

TEST_F(Library, CtrlKOpensItWithTheSearchFocusedAndEnterUsesTheFirstMatch)
{
    start();
    press_ctrl_k();
    ASSERT_TRUE(library_window().isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&library_window()));
    // The window manager hands the focus over a moment after the window shows.
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == search(); }));

    QTest::keyClicks(search(), "jf");
    process_events();
    bool slimming_found = false;
    for (int row = 0; row < listed_count(); ++row) {
        choose_row(row);
        const library::Reply& r = current_reply();
        slimming_found |= to_desktop(r.title + r.text).find("减肥") != std::string::npos;
    }
    EXPECT_TRUE(slimming_found);

    // The initials of 保持电话畅通: the phone-call reply first.
    search()->clear();
    QTest::keyClicks(search(), "BCDHCT");
    process_events();
    ASSERT_GT(listed_count(), 0);
    const library::Reply used = current_reply();
    ASSERT_EQ(used.control, control::按钮3电话);

    set_x_clipboard(kElsewhere);
    QTest::keyClick(search(), Qt::Key_Return);
    process_events();
    EXPECT_EQ(content(control::编辑框0), used.text);
    EXPECT_TRUE(wait_for_x_clipboard(used.text));
    // It stays open unless the seller chose otherwise. Without a search the
    // list stays in the seller's order: the used reply is first only among
    // equal matches of a search.
    EXPECT_TRUE(library_window().isVisible());
    search()->clear();
    process_events();
    EXPECT_EQ(listed_id(0), library_window().library().groups()[0].replies[0].id);

    library_window().findChild<QCheckBox*>()->setChecked(true);
    QTest::keyClick(search(), Qt::Key_Return);
    process_events();
    EXPECT_FALSE(library_window().isVisible());
    restart();
    open_library();
    EXPECT_TRUE(library_window().findChild<QCheckBox*>()->isChecked());
}

TEST_F(Library, RightClickOnTheSalesPageOpensIt)
{
    start();
    then_choose(library::kOpenLibraryAction);
    right_click(control::销售话术);
    EXPECT_TRUE(library_window().isVisible());
}

TEST_F(Library, TheSalesPageButtonAndEveryReplyButtonsMenuOpenIt)
{
    start();
    click(control::按钮话术库);
    EXPECT_TRUE(library_window().isVisible());
    library_window().hide();
    then_choose(library::kOpenLibraryFromButton);
    right_click(control::按钮9);
    EXPECT_TRUE(library_window().isVisible());
}

TEST_F(Library, DeletionsAreUndoneByCtrlZOrTheButtonAndAGroupGoesOnlyOnYes)
{
    {
        library::ReplyLibrary mine;
        const auto own = mine.add_group(gbk("售后"));
        mine.add_reply(*own, gbk("退款"), gbk("已退款"));
        mine.add_reply(*own, gbk("快递"), gbk("已发货"));
        ASSERT_TRUE(library::save_library(folder().path(), mine));
    }
    const std::string before = library_file();
    const auto summary = [this] { return library_test::summary(library_window().library()); };
    start();
    open_library();
    choose_group(4);
    for (int deleted = 0; deleted < 2; ++deleted) {
        choose_row(0);
        click_library_button(library::kDeleteButton);
    }
    EXPECT_EQ(summary(), "[售后]");

    // In the list, and in a search field with no typing of its own to undo.
    listed()->setFocus();
    QTest::keyClick(listed(), Qt::Key_Z, Qt::ControlModifier);
    process_events();
    EXPECT_EQ(summary(), "[售后] 快递:已发货");
    QTest::keyClick(search(), Qt::Key_Z, Qt::ControlModifier);
    process_events();
    EXPECT_EQ(summary(), "[售后] 退款:已退款 快递:已发货");
    EXPECT_EQ(library_file(), before);

    // Asked first, with 否 the default.
    choose_group(4);
    click_library_button(library::kDeleteGroupButton);
    ASSERT_EQ(message_boxes().size(), 1u);
    EXPECT_EQ(message_boxes()[0].default_button, "否");
    EXPECT_EQ(summary(), "[售后] 退款:已退款 快递:已发货");
    answer_message_boxes(MessageAnswer::Yes);
    choose_group(4);
    click_library_button(library::kDeleteGroupButton);
    EXPECT_EQ(summary(), "");
    click_library_button(library::kUndoDeleteButton);
    EXPECT_EQ(summary(), "[售后] 退款:已退款 快递:已发货");
    EXPECT_EQ(library_file(), before);
}

TEST_F(Library, MovesShowAtOnceBuiltinsToo)
{
    start();
    open_library();
    const library::ReplyId first = listed_id(0);
    const library::ReplyId second = listed_id(1);
    const std::string moved(library_window().library().find(first)->control);
    choose_row(0);
    click_library_button(library::kDownButton);
    EXPECT_EQ(listed_id(0), second);
    EXPECT_EQ(listed_id(1), first);
    EXPECT_EQ(listed()->currentIndex().row(), 1);

    then([] {
        auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return false;
        dialog->setTextValue(QStringLiteral("祛痘产品话术"));
        dialog->accept();
        return true;
    });
    click_library_button(library::kMoveButton);
    EXPECT_EQ(library_window().library().groups()[1].replies.back().id, first);

    restart();
    open_library();
    EXPECT_EQ(library_window().library().groups()[1].replies.back().control, moved);
    EXPECT_NE(library_window().library().groups()[0].replies.front().control, moved);
}

TEST_F(Library, ANewReplyStartsInItsTitleTakesPlaceholdersFromAMenuAndEachStepIsNoted)
{
    start();
    open_library();
    then([] {
        auto* editor = qobject_cast<ReplyEditor*>(QApplication::activeModalWidget());
        if (!editor)
            return false;
        auto* title = editor->findChild<QLineEdit*>("title");
        EXPECT_EQ(editor->focusWidget(), title);
        title->setText(QStringLiteral("暗号"));
        auto* text = editor->findChild<QPlainTextEdit*>("text");
        text->setFocus();
        text->setPlainText(QStringLiteral("您的优惠码："));
        text->moveCursor(QTextCursor::End);
        QTimer::singleShot(0, editor->findChild<QPushButton*>("placeholders"), &QPushButton::click);
        return true;
    });
    then_choose(library::kPromotionCodePlaceholder);
    then_edit(std::nullopt, std::nullopt, "save");
    click_library_button(library::kAddButton);
    EXPECT_EQ(note(), "已保存");
    EXPECT_EQ(to_desktop(current_reply().text), "您的优惠码：{优惠代码}");

    set_content(control::优惠代码, "VIP888");
    set_x_clipboard(kElsewhere);
    QTest::keyClick(search(), Qt::Key_Return);
    EXPECT_TRUE(wait_for_x_clipboard(gbk("您的优惠码：VIP888")));
    EXPECT_EQ(note(), "已复制");
}

TEST_F(Library, OwnReplyIsFoundByItsInitialsAndCopiedWithThePlaceholdersFilled)
{
    start();
    set_content(control::优惠代码, "VIP888");
    open_library();
    then_edit("您的优惠码是{优惠代码}，{别的}照原样", std::nullopt, "save", "专属暗号");
    click_library_button(library::kAddButton);

    restart();
    set_content(control::优惠代码, "VIP888");
    open_library();
    QTest::keyClicks(search(), "zsah");
    process_events();
    ASSERT_EQ(listed_count(), 1);
    set_x_clipboard(kElsewhere);
    QTest::keyClick(search(), Qt::Key_Return);
    EXPECT_TRUE(wait_for_x_clipboard(gbk("您的优惠码是VIP888，{别的}照原样")));
}

// Pack names as typed into the file dialog and the folders they go to; the
// file system gets them as UTF-8, as every other program names its files.
struct PackPlace {
    const char* name;
    std::string folder; // under the test's folder; made first
    std::string file;
};

class PackFile : public Library, public ::testing::WithParamInterface<PackPlace> {};

TEST_P(PackFile, ExportedPackImportsIntoAnEmptyLibraryAsItWas)
{
    {
        library::ReplyLibrary made;
        made.set_text(made.find_builtin(control::按钮10)->id, gbk("改过的话术"));
        const auto own = made.add_group(gbk("售后"));
        made.add_reply(*own, gbk("退款"), gbk("已经给您退款了\r\n请查收"));
        made.add_reply(0, gbk("问候"), gbk("亲，在的"));
        ASSERT_TRUE(library::save_library(folder().path(), made));
    }
    const auto made = contents(library::load_library(folder().path()).library, Detail::Texts);
    std::filesystem::create_directories(folder().file(GetParam().folder));
    const std::string pack = folder().file(GetParam().folder) + "/" + GetParam().file;
    start();
    open_library();
    library_window().set_file_chooser([&](QWidget*, bool saving) {
        EXPECT_TRUE(saving);
        return QString::fromStdString(pack);
    });
    click_library_button(library::kExportButton);
    ASSERT_TRUE(std::filesystem::exists(pack));
    EXPECT_EQ(note(), "已导出 3 条");

    close();
    std::filesystem::remove(library::library_path(folder().path()));
    answer_message_boxes(MessageAnswer::Yes);
    start();
    open_library();
    library_window().set_file_chooser([&](QWidget*, bool saving) {
        EXPECT_FALSE(saving);
        return QString::fromStdString(pack);
    });
    click_library_button(library::kImportButton);
    EXPECT_EQ(note(), "已导入 3 条");
    program().host().finish_ini_writes(); // the save in the background
    EXPECT_EQ(contents(library::load_library(folder().path()).library, Detail::Texts), made);
    EXPECT_EQ(contents(library_window().library(), Detail::Texts), made);
}

INSTANTIATE_TEST_SUITE_P(Names, PackFile,
                         ::testing::Values(PackPlace{"latin", ".", "pack.ini"},
                                           PackPlace{"chinese_name", ".", "话术包.ini"},
                                           PackPlace{"chinese_folder", "桌面", "pack.ini"},
                                           PackPlace{"both_with_blanks", "桌面/朋友 发来的",
                                                     "售后 话术（新）.ini"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Library, ImportingOverAnEditedReplyAsksFirst)
{
    const std::string pack =
        folder().write_file("pack.ini", gbk("[祛痘产品话术]\r\n按钮10=包里的文字\r\n"));
    {
        library::ReplyLibrary mine;
        mine.set_text(mine.find_builtin(control::按钮10)->id, gbk("我改的文字"));
        ASSERT_TRUE(library::save_library(folder().path(), mine));
    }
    answer_message_boxes(MessageAnswer::Yes);
    start();
    open_library();
    library_window().set_file_chooser([&](QWidget*, bool) { return QString::fromStdString(pack); });
    click_library_button(library::kImportButton);
    ASSERT_EQ(message_boxes().size(), 2U);
    EXPECT_EQ(message_boxes()[1].text, gbk("其中 1 条是你修改过的话术，也替换吗？"));
    click(control::按钮10);
    EXPECT_TRUE(wait_for_x_clipboard(gbk("包里的文字")));
}

// Some Chinese character in the text.
bool chinese(const QString& text)
{
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}

TEST_F(Library, PackDialogIsQtsOwnInChineseAndOpensAtHomeThenWhereAPackWentLast)
{
    TempDir home;
    ScopedEnv home_env("HOME", home.path());
    std::filesystem::create_directory(home.file("桌面"));
    start();
    open_library();

    struct Seen {
        QString folder;
        bool qts_own = false;
        QLocale locale;
        QStringList labels;
    };
    std::vector<Seen> seen;
    // Looks at the dialog, then chooses `file` in it (or cancels).
    const auto in_the_dialog = [&](const std::string& file) {
        then([&seen, file] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return false;
            Seen now{dialog->directory().absolutePath(),
                     dialog->testOption(QFileDialog::DontUseNativeDialog),
                     dialog->locale(),
                     {}};
            for (const char* label : {"fileNameLabel", "fileTypeLabel", "lookInLabel"})
                if (const auto* shown = dialog->findChild<QLabel*>(label))
                    now.labels << shown->text();
            if (const auto* buttons = dialog->findChild<QDialogButtonBox*>())
                for (const QAbstractButton* button : buttons->buttons())
                    now.labels << button->text();
            seen.push_back(now);
            if (file.empty()) {
                dialog->reject();
                return true;
            }
            dialog->selectFile(QString::fromStdString(file));
            static_cast<QDialog*>(dialog)->accept(); // as its Save button does
            return true;
        });
    };
    in_the_dialog(home.file("桌面/话术包.ini"));
    click_library_button(library::kExportButton);
    EXPECT_TRUE(std::filesystem::exists(home.file("桌面/话术包.ini")));
    in_the_dialog("");
    click_library_button(library::kImportButton);
    close();
    start();
    open_library();
    in_the_dialog("");
    click_library_button(library::kImportButton);

    ASSERT_EQ(seen.size(), 3U);
    EXPECT_EQ(seen[0].folder, QString::fromStdString(home.path())) << "not the program's folder";
    EXPECT_EQ(seen[1].folder, QString::fromStdString(home.file("桌面")));
    EXPECT_EQ(seen[2].folder, QString::fromStdString(home.file("桌面"))) << "after a restart";
    for (const Seen& dialog : seen) {
        EXPECT_TRUE(dialog.qts_own);
        EXPECT_EQ(dialog.locale, QLocale(QLocale::Chinese, QLocale::China));
        ASSERT_GE(dialog.labels.size(), 4);
        for (const QString& label : dialog.labels)
            EXPECT_TRUE(chinese(label)) << label.toStdString();
    }
}

TEST_F(Library, UnreadableLibraryFileIsNamedAndLeftAsItIsWhenAReplyIsUsed)
{
    const std::string garbage("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    folder().write_file("话术.ini", garbage);
    answer_message_boxes(MessageAnswer::Yes);
    start();
    open_library();
    ASSERT_GT(listed_count(), 0);
    QTest::keyClick(search(), Qt::Key_Return);
    // The use is saved in the background; its failure told once it failed.
    program().host().finish_ini_writes();

    const Text named = library::unreadable_library_message(folder().path());
    ASSERT_EQ(message_boxes().size(), 2U) << "on opening, and where the use would have saved";
    EXPECT_EQ(message_boxes()[0].text, named);
    EXPECT_EQ(message_boxes()[1].text, named);
    EXPECT_EQ(library_file(), garbage);
    EXPECT_FALSE(std::filesystem::exists(folder().file("话术.ini.bak")));
}

struct BadPack {
    const char* name;
    std::string bytes;
};

class DamagedPack : public Library, public ::testing::WithParamInterface<BadPack> {};

TEST_P(DamagedPack, SaysWhyAndLeavesTheLibraryAsItWas)
{
    const std::string pack = folder().write_file("pack.ini", GetParam().bytes);
    {
        library::ReplyLibrary mine;
        mine.add_reply(0, gbk("问候"), gbk("亲，在的"));
        ASSERT_TRUE(library::save_library(folder().path(), mine));
    }
    const std::string before = library_file();
    answer_message_boxes(MessageAnswer::Yes);
    start();
    open_library();
    library_window().set_file_chooser([&](QWidget*, bool) { return QString::fromStdString(pack); });
    click_library_button(library::kImportButton);

    ASSERT_EQ(message_boxes().size(), 1U);
    EXPECT_EQ(message_boxes()[0].text, library::pack_problem_message(library::read_pack(pack)));
    EXPECT_EQ(library_file(), before);
    EXPECT_EQ(library_test::summary(library_window().library()),
              "[瘦身减肥产品话术] 问候:亲，在的");
}

INSTANTIATE_TEST_SUITE_P(
    Packs, DamagedPack,
    ::testing::Values(BadPack{"empty", ""},
                      BadPack{"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
                      BadPack{"junk_line", gbk("[售后]\r\n标题1=a\r\n这一行坏了\r\n内容1=b\r\n")}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
