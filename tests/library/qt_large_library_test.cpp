// A large reply library on the real window: the window goes on answering
// while the library file is read and while a large pack is imported; a reply
// button pressed meanwhile gives its reply once the file is read; 取消 while a
// pack is read leaves the library file as it was, byte for byte; the setting
// 使用后关闭 is saved behind a lock another program holds without waiting.
#include <QCheckBox>
#include <QLabel>
#include <QListView>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <fstream>
#include <functional>
#include <sstream>

#include "host/charset.hpp"
#include "library/library_store.hpp"
#include "library/library_window_texts.hpp"
#include "platform/qt_background.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_library_window.hpp"
#include "platform/qt_reply_library.hpp"
#include "replies/reply_texts.hpp"
#include "support/big_library.hpp"
#include "support/reply_entries.hpp"
#include "support/folder_lock_holder.hpp"
#include "support/qt_app_fixture.hpp"
#include "window/control_names.hpp"

namespace {

constexpr int kLongWaitMs = 300000; // a sanitizer build on a busy machine

std::string file_bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class LargeLibrary : public AppFixture {
protected:
    LargeLibrary()
    {
        // A timer of the window's thread: it fires only while that thread
        // answers.
        QObject::connect(&ticker_, &QTimer::timeout, [this] {
            if (busy_ && busy_())
                ++ticks_while_busy_;
        });
        ticker_.start(0);
    }

    // From now on the timer's turns are counted while `busy` holds.
    void count_ticks_while(std::function<bool()> busy) { busy_ = std::move(busy); }
    int ticks_while_busy() const { return ticks_while_busy_; }

    library::LibraryService& service() { return program().library(); }
    LibraryWindow& library_window() { return program().reply_library().library_window(); }
    std::string library_file() const { return file_bytes(library::library_path(folder().path())); }
    int listed_count()
    {
        return library_window().findChild<QListView*>("replies")->model()->rowCount();
    }

    void open_loaded_library()
    {
        program().reply_library().open_library();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !service().loading(); }, kLongWaitMs));
        process_events();
    }

    // The library window's button with this caption, clicked without
    // handling any event after it.
    void click_library_button(std::string_view caption)
    {
        for (QPushButton* button : library_window().findChildren<QPushButton*>())
            if (button->text() == ui_text(caption)) {
                button->click();
                return;
            }
        ADD_FAILURE() << "no button " << caption;
    }

    QProgressDialog* import_progress()
    {
        return library_window().findChild<QProgressDialog*>("importProgress");
    }

private:
    QTimer ticker_;
    std::function<bool()> busy_;
    int ticks_while_busy_ = 0;
};

TEST_F(LargeLibrary, WindowAnswersWhileTheFileIsReadAndAPressMadeMeanwhileGivesItsReply)
{
    constexpr std::size_t kReplies = 20000;
    start();
    // Written after the start: the next look at the library reads it.
    folder().write_file("话术.ini", big_library::library_file(kReplies));
    count_ticks_while([this] { return service().loading(); });

    program().reply_library().open_library();
    EXPECT_TRUE(service().loading()) << "the file is read in the background";
    EXPECT_TRUE(library_window().isVisible());
    EXPECT_TRUE(library_window().findChild<QLabel*>("loading")->isVisible());
    set_x_clipboard("另一个程序复制的内容");
    click(control::按钮3导航);

    ASSERT_TRUE(QTest::qWaitFor([this] { return !service().loading(); }, kLongWaitMs));
    process_events();
    EXPECT_GT(ticks_while_busy(), 0) << "the window answered while the file was read";
    EXPECT_FALSE(library_window().findChild<QLabel*>("loading")->isVisible());
    EXPECT_EQ(listed_count(),
              static_cast<int>(kReplies + service().library().groups()[0].replies.size() +
                               service().library().groups()[1].replies.size() +
                               service().library().groups()[2].replies.size()));
    EXPECT_TRUE(wait_for_x_clipboard(gbk(reply_entry(control::按钮3导航).text)))
        << "the press made while the file was read";
}

class LargePack : public LargeLibrary {
protected:
    static constexpr std::size_t kLibrary = 5000; // over the size read at once
    static constexpr std::size_t kPack = 34000;

    void SetUp() override
    {
        folder().write_file("话术.ini", big_library::library_file(kLibrary));
        start();
        before_ = library_file();
        const std::string pack = folder().write_file("pack.ini", big_library::pack_file(kPack));
        open_loaded_library();
        library_window().set_file_chooser(
            [pack](QWidget*, bool) { return QString::fromStdString(pack); });
        answer_message_boxes(MessageAnswer::Yes);
        count_ticks_while([this] { return import_progress() && import_progress()->isVisible(); });
    }

    bool holds_the_packs_last_reply()
    {
        const auto group = service().library().find_group(big_library::group_name(kPack - 1));
        return group && !service().library().groups()[*group].replies.empty() &&
               service().library().groups()[*group].replies.back().title ==
                   big_library::title(kPack - 1);
    }

    std::string before_;
};

TEST_F(LargePack, WindowAnswersWhileItIsImported)
{
    click_library_button(library::kImportButton);
    ASSERT_NE(import_progress(), nullptr);
    EXPECT_TRUE(import_progress()->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([this] { return holds_the_packs_last_reply(); }, kLongWaitMs));
    EXPECT_GT(ticks_while_busy(), 0) << "the window answered while the pack was imported";
    EXPECT_FALSE(message_boxes().empty()) << "the questions before the import";
    const library::ReplyLibrary read_back = library::load_library(folder().path()).library;
    EXPECT_TRUE(read_back.find_group(big_library::group_name(kPack - 1)).has_value());
    EXPECT_GT(listed_count(), static_cast<int>(kPack)) << "the list shows what was imported";
}

TEST_F(LargePack, CancelWhileItIsReadLeavesTheLibraryFileAsItWas)
{
    click_library_button(library::kImportButton);
    ASSERT_NE(import_progress(), nullptr);
    ASSERT_TRUE(import_progress()->isVisible());
    QPushButton* cancel = import_progress()->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), ui_text(library::kCancelButton));
    cancel->click();

    // Whatever the reading would have given has come back by now.
    background_pool().waitForDone();
    process_events(200);
    EXPECT_EQ(import_progress(), nullptr) << "the progress line is gone";
    EXPECT_TRUE(message_boxes().empty()) << "no question after 取消";
    EXPECT_FALSE(holds_the_packs_last_reply());
    EXPECT_EQ(library_file(), before_);
}

class LargeLibraryChange : public LargeLibrary {
protected:
    static constexpr std::size_t kLibrary = 5000; // over the size read at once

    void SetUp() override
    {
        folder().write_file("话术.ini", big_library::library_file(kLibrary));
        start();
        open_loaded_library();
    }

    // Its first own reply deleted as the window's 删除 does.
    void delete_first_reply()
    {
        const auto group = service().library().find_group(big_library::group_name(0));
        ASSERT_TRUE(group.has_value());
        const library::ReplyId first = service().library().groups()[*group].replies.front().id;
        service().remove(program().host(), first);
    }

    static bool holds_first_reply(const library::ReplyLibrary& library)
    {
        const auto group = library.find_group(big_library::group_name(0));
        return group && !library.groups()[*group].replies.empty() &&
               library.groups()[*group].replies.front().title == big_library::title(0);
    }
    bool file_holds_first_reply() const
    {
        return holds_first_reply(library::load_library(folder().path()).library);
    }
};

TEST_F(LargeLibraryChange, IsShownAtOnceAndSavedOnceAnotherProgramLetsTheLockGo)
{
    FolderLockHolder lock(folder().path());
    ASSERT_TRUE(lock.locked());
    delete_first_reply();
    // Handled without waiting for the lock: shown, not refused.
    EXPECT_FALSE(holds_first_reply(service().library()));
    EXPECT_TRUE(message_boxes().empty());
    EXPECT_TRUE(file_holds_first_reply());

    lock.release();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !file_holds_first_reply(); }, kLongWaitMs));
    process_events();
    EXPECT_TRUE(message_boxes().empty());
    EXPECT_FALSE(holds_first_reply(service().library()));
}

TEST_F(LargeLibraryChange, ThatCannotBeSavedIsToldWhenTheSaveFails)
{
    {
        FolderLockHolder lock(folder().path());
        ASSERT_TRUE(lock.locked());
        delete_first_reply();
        // The save waits its bounded time for the lock, then fails.
        program().host().finish_ini_writes();
    }
    ASSERT_EQ(message_boxes().size(), 1U);
    EXPECT_EQ(message_boxes().front().text, gbk(library::kNotSavedMessage));
    EXPECT_TRUE(file_holds_first_reply());
    EXPECT_FALSE(holds_first_reply(service().library())) << "kept, to be saved with the next";
}

TEST_F(LargeLibraryChange, MadeJustBeforeClosingIsInTheFileAfterIt)
{
    delete_first_reply();
    close();
    EXPECT_FALSE(file_holds_first_reply());
}

TEST_F(LargeLibrary, CloseAfterUseIsSavedWhileAnotherProgramHoldsTheSettingsLock)
{
    start();
    open_loaded_library();
    auto* close_after_use = library_window().findChild<QCheckBox*>();
    ASSERT_NE(close_after_use, nullptr);
    FolderLockHolder lock(folder().path());
    ASSERT_TRUE(lock.locked());
    close_after_use->click();
    lock.release();
    program().host().finish_ini_writes();
    EXPECT_NE(settings_file().find(gbk("[话术库]\r\n使用后关闭=1")), std::string::npos);
}

} // namespace
