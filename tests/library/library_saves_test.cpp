// Changes saved away from the window (a held host stands for the writing
// thread): what the seller sees changes at once, two changes made fast are
// both saved, a change made while a save runs is laid over it once, another
// copy's reply saved meanwhile stays and is listed, a failed save is told
// when it fails and saved with the next change, a save that ends after the
// library's home is gone tells nobody.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/charset.hpp"
#include "library/library_contents.hpp"
#include "library/library_service.hpp"
#include "library/library_store.hpp"
#include "support/recording_host.hpp"
#include "support/temp_dir.hpp"
#include "window/control_names.hpp"

using namespace library;
using library_test::summary;

namespace {

class BackgroundSave : public ::testing::Test {
protected:
    BackgroundSave()
    {
        service.refresh(host);
        service.add_group(host, gbk("售后"));
        own = *service.library().find_group(gbk("售后"));
        first = *service.add_reply(host, own, {gbk("甲"), gbk("一"), {}}).reply;
        second = *service.add_reply(host, own, {gbk("乙"), gbk("二"), {}}).reply;
        host.hold_writes = true;
        service.on_save_news([this](SaveNews news) { told.push_back(news); });
    }

    void edit(ReplyId id, std::string_view title, std::string_view text)
    {
        EXPECT_TRUE(service.edit(host, id, {gbk(title), gbk(text), {}}).saved);
    }

    // Every held save run and its outcome told.
    void save_all()
    {
        while (host.held_writes() > 0)
            host.run_held_write();
        host.tell_written();
    }

    // What the file holds: what another start of the program reads.
    std::string in_file() const { return summary(LibraryService().refresh(reader)); }
    std::string shown() const { return summary(service.library()); }

    TempDir folder;
    RecordingHost host{folder.path()};
    mutable RecordingHost reader{folder.path()};
    LibraryService service;
    std::size_t own = 0;
    ReplyId first = 0;
    ReplyId second = 0;
    std::vector<SaveNews> told;
};

} // namespace

TEST_F(BackgroundSave, TwoChangesMadeFastAreShownAtOnceAndBothSaved)
{
    const std::string before = in_file();
    edit(first, "甲", "改一");
    EXPECT_TRUE(service.remove(host, second).saved);
    EXPECT_EQ(shown(), "[售后] 甲:改一");
    EXPECT_EQ(in_file(), before) << "nothing is written on the window's thread";
    ASSERT_EQ(host.held_writes(), 2U);

    // The first save that runs takes both changes; the second finds none.
    host.run_held_write();
    EXPECT_EQ(in_file(), "[售后] 甲:改一");
    save_all();
    EXPECT_EQ(in_file(), "[售后] 甲:改一");
    EXPECT_EQ(shown(), "[售后] 甲:改一");
    EXPECT_EQ(to_desktop(service.library().find(first)->text), "改一");
    EXPECT_TRUE(told.empty());
}

TEST_F(BackgroundSave, AChangeMadeWhileASaveRunsIsLaidOverItOnce)
{
    edit(first, "甲", "改一");
    host.run_held_write(); // written, its outcome not yet back
    edit(first, "甲", "再改");
    host.tell_written();
    save_all();
    EXPECT_EQ(in_file(), "[售后] 甲:再改 乙:二");
    EXPECT_EQ(shown(), "[售后] 甲:再改 乙:二");
}

TEST_F(BackgroundSave, AnotherCopysReplySavedMeanwhileStaysAndIsListed)
{
    edit(first, "甲", "改一");
    host.run_held_write();
    {
        RecordingHost other_host(folder.path());
        LibraryService other;
        other.refresh(other_host);
        ASSERT_TRUE(other.add_reply(other_host, own, {gbk("丙"), gbk("三"), {}}).saved);
    }
    edit(second, "乙", "改二");
    host.tell_written();
    save_all();
    EXPECT_EQ(in_file(), "[售后] 甲:改一 乙:改二 丙:三");
    EXPECT_EQ(shown(), "[售后] 甲:改一 乙:改二 丙:三");
    EXPECT_EQ(told, std::vector<SaveNews>{SaveNews::LibraryMerged});

    // Deleted here, it stays deleted.
    const auto third = service.library().groups()[own].replies.back().id;
    EXPECT_TRUE(service.remove(host, third).saved);
    save_all();
    EXPECT_EQ(in_file(), "[售后] 甲:改一 乙:改二");
}

TEST_F(BackgroundSave, AFailedSaveIsToldWhenItFailsAndSavedWithTheNextChange)
{
    // A library file that cannot be read is never saved over.
    const Text path = library_path(folder.path());
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    edit(first, "甲", "改一");
    EXPECT_TRUE(told.empty()) << "not known yet";
    save_all();
    EXPECT_EQ(told, std::vector<SaveNews>{SaveNews::Failed});
    EXPECT_EQ(shown(), "[售后] 甲:改一 乙:二") << "kept all the same";

    std::filesystem::remove(path);
    edit(second, "乙", "改二");
    save_all();
    EXPECT_EQ(in_file(), "[售后] 甲:改一 乙:改二");
    EXPECT_EQ(told, std::vector<SaveNews>{SaveNews::Failed}) << "told once";
}

TEST_F(BackgroundSave, AUseThatCannotBeSavedIsNotTold)
{
    const Text path = library_path(folder.path());
    std::filesystem::remove(path);
    std::filesystem::create_directory(path);
    service.refresh(host);
    const ReplyId button = service.library().find_builtin(control::按钮9)->id;
    EXPECT_TRUE(service.use(host, button).saved);
    save_all();
    // The file cannot be read: that the seller hears of, a lost stamp not.
    EXPECT_EQ(told, std::vector<SaveNews>{SaveNews::Failed});
    std::filesystem::remove(path);
    service.refresh(host);
    EXPECT_TRUE(service.use(host, first).saved);
    // Readable when it was looked at; when the save comes, in the way.
    std::filesystem::create_directory(path);
    save_all();
    EXPECT_EQ(told, std::vector<SaveNews>{SaveNews::Failed}) << "nothing more";
}

TEST(BackgroundSaveLate, EndsQuietlyAfterTheLibrarysHomeHasGone)
{
    TempDir folder;
    RecordingHost host(folder.path());
    auto service = std::make_unique<LibraryService>();
    service->refresh(host);
    host.hold_writes = true;
    ASSERT_TRUE(service->add_group(host, gbk("售后")).saved);
    service.reset();
    host.run_held_write();
    host.tell_written();
    EXPECT_EQ(summary(LibraryService().refresh(host)), "[售后]");
}
