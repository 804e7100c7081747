// What a choice in the library window stands for, decided without a display:
// the groups a selection means, where a new or moved reply goes, which group
// may be renamed or deleted, and what the seller is told after a change.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host/charset.hpp"
#include "library/library_choices.hpp"
#include "library/library_service.hpp"
#include "library/library_store.hpp"
#include "support/recording_host.hpp"
#include "support/temp_dir.hpp"
#include "window/control_names.hpp"

using namespace library;

namespace {

using Groups = std::vector<std::size_t>;

// The built-in groups first, then the seller's 售后 and 催付.
class Choices : public ::testing::Test {
protected:
    Choices()
    {
        service.refresh(host);
        builtins = service.library().groups().size();
        service.add_group(host, gbk("售后"));
        service.add_group(host, gbk("催付"));
        after_sale = *service.library().find_group(gbk("售后"));
        reminder = *service.library().find_group(gbk("催付"));
    }

    const ReplyLibrary& library() const { return service.library(); }
    std::size_t count() const { return library().groups().size(); }
    Groups every_group() const
    {
        Groups all;
        for (std::size_t g = 0; g < count(); ++g)
            all.push_back(g);
        return all;
    }

    TempDir folder;
    RecordingHost host{folder.path()};
    LibraryService service;
    std::size_t builtins = 0;
    std::size_t after_sale = 0;
    std::size_t reminder = 0;
};

} // namespace

TEST_F(Choices, ASelectionMeansThePickedGroupsOrEveryGroup)
{
    ASSERT_EQ(builtins, 3u);
    struct Case {
        Groups picked;
        bool all_picked;
        Groups meant; // empty: every group
    };
    const Case cases[] = {
        {{}, false, {}},
        {{}, true, {}},
        {{after_sale}, true, {}},
        {{after_sale}, false, {after_sale}},
        {{reminder, 0}, false, {0, reminder}},
        {{reminder, reminder}, false, {reminder}},
        {{count()}, false, {}},         // a row of a group gone meanwhile
        {{1, count() + 4}, false, {1}}, // the one gone is passed over
    };
    for (const Case& c : cases) {
        const Groups expected = c.meant.empty() ? every_group() : c.meant;
        EXPECT_EQ(groups_meant(library(), c.picked, c.all_picked), expected)
            << "picked " << c.picked.size() << ", all " << c.all_picked;
    }
}

TEST_F(Choices, ANewReplyGoesIntoTheFirstGroupMeant)
{
    EXPECT_EQ(group_for_new_reply(Groups{reminder}), reminder);
    EXPECT_EQ(group_for_new_reply(groups_meant(library(), Groups{reminder, after_sale}, false)),
              after_sale);
    EXPECT_EQ(group_for_new_reply(groups_meant(library(), {}, true)), 0u);
    EXPECT_EQ(group_for_new_reply(Groups{}), std::nullopt);
}

TEST_F(Choices, OnlyOneOwnGroupMayBeRenamedOrDeleted)
{
    struct Case {
        Groups meant;
        std::optional<std::size_t> own;
    };
    const Case cases[] = {
        {{after_sale}, after_sale},
        {{reminder}, reminder},
        {{0}, std::nullopt},                    // built-in
        {{after_sale, reminder}, std::nullopt}, // several
        {{}, std::nullopt},                     // none
        {{count()}, std::nullopt},              // gone
    };
    for (const Case& c : cases)
        EXPECT_EQ(own_group_meant(library(), c.meant), c.own) << c.meant.size();
}

TEST_F(Choices, AReplyMayMoveToEveryGroupButItsOwn)
{
    const ReplyId mine =
        *service.add_reply(host, after_sale, {gbk("退款"), gbk("已退款"), {}}).reply;
    Groups others = every_group();
    std::erase(others, after_sale);
    EXPECT_EQ(groups_to_move_to(library(), mine), others);

    const ReplyId builtin = library().find_builtin(control::按钮9)->id;
    const std::size_t home = library().place_of(builtin)->group;
    others = every_group();
    std::erase(others, home);
    EXPECT_EQ(groups_to_move_to(library(), builtin), others);

    EXPECT_TRUE(groups_to_move_to(library(), ReplyId{999999}).empty());
}

// A team's group is used and copied, never changed: what the window offers
// for each choice.
TEST_F(Choices, ATeamsReplyAndGroupAreOfferedOnlyToUseAndCopy)
{
    const ReplyId mine =
        *service.add_reply(host, after_sale, {gbk("退款"), gbk("已退款"), {}}).reply;
    service.set_team_groups({{gbk("春风团队"), gbk("春风售后"), {{gbk("发货"), gbk("今天发")}}}});
    const std::size_t team = count() - 1;
    const ReplyId theirs = library().groups()[team].replies[0].id;

    Groups own_groups = every_group();
    std::erase(own_groups, after_sale);
    std::erase(own_groups, team);
    EXPECT_EQ(groups_to_move_to(library(), mine), own_groups);
    EXPECT_TRUE(groups_to_move_to(library(), theirs).empty());
    EXPECT_EQ(own_group_meant(library(), Groups{team}), std::nullopt);

    struct Case {
        const char* what;
        std::optional<ReplyId> current;
        std::vector<ReplyId> chosen;
        Groups meant;
        Offered offer; // change_reply, add_reply, change_group, copy_to_own
    };
    const Case cases[] = {
        {"own reply", mine, {mine}, {after_sale}, {true, true, true, false}},
        {"team reply", theirs, {theirs}, {team}, {false, false, false, true}},
        {"team reply among all", theirs, {theirs}, every_group(), {false, true, true, true}},
        {"both picked", mine, {mine, theirs}, every_group(), {true, true, true, true}},
        {"nothing", std::nullopt, {}, {after_sale}, {true, true, true, false}},
    };
    for (const Case& c : cases) {
        const Offered offer = offered(library(), c.current, c.chosen, c.meant);
        EXPECT_EQ(offer.change_reply, c.offer.change_reply) << c.what;
        EXPECT_EQ(offer.add_reply, c.offer.add_reply) << c.what;
        EXPECT_EQ(offer.change_group, c.offer.change_group) << c.what;
        EXPECT_EQ(offer.copy_to_own, c.offer.copy_to_own) << c.what;
    }
}

TEST_F(Choices, AUsedReplyIsNotedCopiedUnlessItIsANoticeOnly)
{
    struct Case {
        ControlName button;
        std::string note;
    };
    const Case cases[] = {
        {control::按钮9, "已复制"},
        {control::按钮4, "已复制"},   // a notice whose other text is copied
        {control::按钮3减肥话术, ""}, // shown only
    };
    for (const Case& c : cases) {
        const ChangeOutcome used = service.use(host, library().find_builtin(c.button)->id);
        EXPECT_EQ(to_desktop(used.note), c.note) << c.button;
    }
}

TEST_F(Choices, TheEditorsChangesAreNotedSavedOnlyOnceSaved)
{
    const ReplyId mine =
        *service.add_reply(host, after_sale, {gbk("退款"), gbk("已退款"), {}}).reply;
    EXPECT_EQ(to_desktop(service.edit(host, mine, {gbk("退款"), gbk("改过"), {}}).note), "已保存");
    const ReplyId builtin = library().find_builtin(control::按钮9)->id;
    EXPECT_EQ(to_desktop(service.restore(host, builtin).note), "已保存");
    EXPECT_EQ(to_desktop(service.add_reply(host, reminder, {gbk("催"), gbk("亲"), {}}).note),
              "已保存");

    // A library file that cannot be read is never saved over: nothing is noted.
    std::filesystem::remove(library_path(folder.path()));
    std::filesystem::create_directory(library_path(folder.path()));
    service.refresh(host);
    const ChangeOutcome unsaved = service.edit(host, builtin, {{}, gbk("留着"), {}});
    EXPECT_FALSE(unsaved.saved);
    EXPECT_TRUE(unsaved.note.empty());
}

TEST(ChangeNotSaved, NamesTheUnreadableFileOrElseTheFolderThatCannotBeWritten)
{
    TempDir folder;
    RecordingHost host(folder.path());
    LibraryService service;
    service.refresh(host);
    EXPECT_EQ(to_desktop(service.not_saved_message(host)),
              "话术库文件无法写入（或无法读取），这次修改没有保存。");

    std::filesystem::create_directory(library_path(folder.path()));
    service.refresh(host);
    EXPECT_FALSE(service.add_group(host, gbk("售后")).saved);
    EXPECT_EQ(service.not_saved_message(host), unreadable_library_message(library_folder(host)));
}

TEST(ExportedNote, CountsTheRepliesWritten)
{
    const std::pair<std::size_t, std::string> cases[] = {
        {0, "已导出 0 条"}, {1, "已导出 1 条"}, {2000, "已导出 2000 条"}};
    for (const auto& [replies, note] : cases)
        EXPECT_EQ(to_desktop(exported_note(replies)), note);
}
