// The reply library and its file: built-in replies as the buttons have them,
// edits and restores, the seller's own groups and replies, and all of it
// read back from the file as it was saved.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/feature_handlers.hpp"
#include "host/charset.hpp"
#include "library/deletion_history.hpp"
#include "library/library_contents.hpp"
#include "library/library_store.hpp"
#include "library/placeholders.hpp"
#include "library/use_reply.hpp"
#include "replies/reply_texts.hpp"
#include "support/reply_entries.hpp"
#include "support/recording_host.hpp"
#include "support/temp_dir.hpp"
#include "window/control_names.hpp"

using namespace library;
using library_test::contents;
using library_test::summary;

namespace {

// Values for every placeholder, so that a text holding one would show it.
const PlaceholderValues kValues{"CODE7", "seller@example.com", "99.50", "2026-03-04"};
const std::chrono::year_month_day kToday{std::chrono::year{2026}, std::chrono::month{3},
                                         std::chrono::day{4}};

class LibraryFile : public ::testing::Test {
protected:
    ReplyLibrary reloaded(const ReplyLibrary& library)
    {
        EXPECT_TRUE(save_library(folder.path(), library));
        LoadedLibrary loaded = load_library(folder.path());
        EXPECT_EQ(loaded.state, LibraryFileState::Loaded);
        return std::move(loaded.library);
    }

    ReplyId builtin(const ReplyLibrary& library, std::string_view control)
    {
        return library.find_builtin(control)->id;
    }

    TempDir folder;
};

// What the box and the clipboard hold after a reply is used.
struct Shown {
    Text box;
    Text clipboard;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os)
{
    *os << "box " << to_desktop(s.box) << ", clipboard " << to_desktop(s.clipboard);
}

RecordingHost window_with_fields(const Text& folder = {})
{
    RecordingHost host(folder);
    host.clipboard = "before";
    host.control(control::优惠代码).content = kValues.promotion_code;
    host.control(control::邮箱).content = kValues.alipay_account;
    host.control(control::金额).content = kValues.amount;
    return host;
}

Shown used(const Reply& reply)
{
    RecordingHost host = window_with_fields();
    use_reply(host, reply, kToday);
    return {host.control(control::编辑框0).content, host.clipboard};
}

// The button on the sales page, with the library file in the folder.
Shown pressed(const Text& folder, std::string_view control)
{
    RecordingHost host = window_with_fields(folder);
    LibraryService library;
    material::WindowOpener material_window;
    HandlerRegistry registry;
    register_feature_handlers(registry, library, material_window);
    (*registry.find(control))(host);
    return {host.control(control::编辑框0).content, host.clipboard};
}

// What the button does with its built-in texts.
Shown built_in(const ReplyEntry& entry)
{
    switch (entry.action) {
    case TextAction::Notice: return {gbk(entry.text), "before"};
    case TextAction::NoticeThenCopy: return {gbk(entry.text), gbk(entry.copied)};
    case TextAction::Reply: break;
    }
    return {gbk(entry.text), gbk(entry.text)};
}

} // namespace

TEST_F(LibraryFile, WithoutEditsEveryBuiltinTextIsTheButtonsByteForByte)
{
    const LoadedLibrary missing = load_library(folder.path());
    EXPECT_EQ(missing.state, LibraryFileState::Missing);
    const ReplyLibrary saved_unedited = reloaded(missing.library);
    EXPECT_EQ(folder.read_file("话术.ini"), "") << "nothing of the built-in library is stored";

    std::size_t texts = 0;
    for (const ReplyLibrary* library : {&missing.library, &saved_unedited}) {
        for (std::span<const ReplyEntry> set : reply_sets()) {
            for (const ReplyEntry& entry : set) {
                SCOPED_TRACE(entry.control);
                const Reply& reply = *library->find_builtin(entry.control);
                EXPECT_EQ(reply.text, gbk(entry.text));
                EXPECT_EQ(reply.copied, gbk(entry.copied));
                EXPECT_FALSE(library->edited(reply));
                // With every placeholder value at hand, the reply and its
                // button show and copy the built-in texts unchanged.
                EXPECT_EQ(used(reply), built_in(entry));
                EXPECT_EQ(pressed(folder.path(), entry.control), built_in(entry));
                texts += entry.copied.empty() ? 1 : 2;
            }
        }
    }
    EXPECT_EQ(texts, 2 * 34u);
}

TEST_F(LibraryFile, EditedBuiltinsAreReadBackAndCopiedAsEditedUntilRestored)
{
    struct Edit {
        std::string_view control;
        Text text;
        Text copied; // 按钮4 only
    };
    const std::vector<Edit> edits = {
        {control::按钮3你好, gbk("第一行\r\n\r\n第三行，空行之后\r\n"), {}},
        {control::按钮9, gbk("  前后有空格  "), {}},
        {control::按钮10, gbk("\t\"整句带引号\"\t"), {}},
        {control::按钮11, "\\=looks escaped \\n\\\\", {}},
        {control::按钮12, "", {}},
        {control::按钮13, gbk("[瘦身减肥产品话术]\r\n标题1=不是分组 = 也不是键"), {}},
        // Characters whose second byte is '\', ']', '{' or '['.
        {control::按钮8, gbk("癨癩皗癧 {金额}元 "), {}},
        {control::按钮4, gbk("新的说明\r\n例句"), gbk("例句 {优惠代码}")},
    };
    ReplyLibrary library;
    for (const Edit& edit : edits) {
        ASSERT_TRUE(library.set_text(builtin(library, edit.control), edit.text));
        if (!edit.copied.empty()) {
            ASSERT_TRUE(library.set_copied(builtin(library, edit.control), edit.copied));
        }
    }

    // As after a restart: the file read back, the buttons pressed.
    ReplyLibrary loaded = reloaded(library);
    EXPECT_EQ(contents(loaded), contents(library));
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.control);
        EXPECT_TRUE(loaded.edited(*loaded.find_builtin(edit.control)));
        const Text copied = edit.copied.empty() ? edit.text : edit.copied;
        EXPECT_EQ(
            pressed(folder.path(), edit.control),
            (Shown{fill_placeholders(edit.text, kValues), fill_placeholders(copied, kValues)}));
    }
    EXPECT_FALSE(loaded.edited(*loaded.find_builtin(control::按钮3原因)));

    // Restored, each is the built-in text again, in the file as well.
    for (const Edit& edit : edits)
        ASSERT_TRUE(loaded.restore_default(builtin(loaded, edit.control)));
    const ReplyLibrary restored = reloaded(loaded);
    EXPECT_EQ(contents(restored), contents(ReplyLibrary()));
    for (const Edit& edit : edits)
        EXPECT_EQ(pressed(folder.path(), edit.control), built_in(reply_entry(edit.control)))
            << edit.control;
}

TEST_F(LibraryFile, OwnGroupsRepliesHiddenBuiltinsAndUseAreReadBackAsSaved)
{
    ReplyLibrary library;
    const std::size_t after_sale = *library.add_group(gbk(" 售后 "));
    const std::size_t latin = *library.add_group("Shipping Notes");
    const ReplyId refund = *library.add_reply(after_sale, gbk("退款"), gbk("已经退款{金额}元"));
    const ReplyId parcel = *library.add_reply(after_sale, gbk("快递"), gbk("快递单号\r\n稍后发您"));
    const ReplyId thanks = *library.add_reply(latin, "Thanks", gbk("谢谢！"));
    const ReplyId slim = *library.add_reply(0, gbk("我的减肥话术"), gbk("坚持就有效果"));
    library.add_reply(latin, gbk("空的"), "");
    library.add_group(gbk("空分组"));
    // Moved to the front of its new group, before the group's built-ins.
    ASSERT_TRUE(library.move_reply(thanks, 1, 0));
    ASSERT_TRUE(library.move_reply(parcel, after_sale, 0));
    ASSERT_TRUE(library.set_hidden(builtin(library, control::按钮3导航), true));
    library.mark_used(refund);
    library.mark_used(builtin(library, control::按钮27));
    library.mark_used(slim);

    EXPECT_EQ(summary(library), "[瘦身减肥产品话术] 按钮3导航(hidden) 我的减肥话术:坚持就有效果 "
                                "[祛痘产品话术] Thanks:谢谢！ "
                                "[售后] 快递:快递单号\r\n稍后发您 退款:已经退款{金额}元 "
                                "[Shipping Notes] 空的: [空分组]");
    EXPECT_EQ(library.place_of(thanks)->index, 0u);

    ReplyLibrary loaded = reloaded(library);
    EXPECT_EQ(contents(loaded), contents(library));
    // Use goes on from the stamps read back.
    const ReplyId loaded_parcel = loaded.groups()[after_sale].replies[0].id;
    loaded.mark_used(loaded_parcel);
    EXPECT_GT(loaded.find(loaded_parcel)->last_used,
              loaded.find(builtin(loaded, control::按钮27))->last_used);

    // Removing a group takes its replies; restoring a hidden built-in shows it.
    ASSERT_TRUE(loaded.remove_group(latin));
    ASSERT_TRUE(loaded.restore_default(builtin(loaded, control::按钮3导航)));
    EXPECT_EQ(summary(reloaded(loaded)),
              "[瘦身减肥产品话术] 我的减肥话术:坚持就有效果 [祛痘产品话术] Thanks:谢谢！ "
              "[售后] 快递:快递单号\r\n稍后发您 退款:已经退款{金额}元 [空分组]");
}

TEST(ReplyLibrary, BuiltinsAndBuiltinGroupsCanOnlyBeEditedHiddenAndRestored)
{
    ReplyLibrary library;
    const ReplyId hello = library.find_builtin(control::按钮3你好)->id;
    const std::size_t own = *library.add_group("mine");
    const ReplyId reply = *library.add_reply(own, "t", "x");

    EXPECT_FALSE(library.remove_reply(hello));
    EXPECT_FALSE(library.set_title(hello, "new"));
    EXPECT_FALSE(library.set_copied(hello, "only the two-text button has one"));
    EXPECT_FALSE(library.remove_group(0));
    EXPECT_FALSE(library.rename_group(1, "acne"));
    EXPECT_FALSE(library.set_hidden(reply, true));
    EXPECT_FALSE(library.restore_default(reply));
    EXPECT_FALSE(library.add_reply(library.groups().size(), "t", "x"));
    EXPECT_FALSE(library.set_text(9999, "no such reply"));
    EXPECT_EQ(contents(library).size(), 4u);
    EXPECT_EQ(summary(library), "[mine] t:x");
}

TEST_F(LibraryFile, RepliesMovedAnywhereAreReadBackInTheSellersOrder)
{
    ReplyLibrary library;
    const std::size_t after_sale = *library.add_group(gbk("售后"));
    const ReplyId refund = *library.add_reply(after_sale, gbk("退款"), gbk("已退款"));
    const ReplyId parcel = *library.add_reply(after_sale, gbk("快递"), gbk("已发货"));
    library.add_reply(after_sale, gbk("好评"), gbk("谢谢"));
    library.add_group(gbk("空分组"));
    EXPECT_EQ(reloaded(library).groups().size(), 5u);
    EXPECT_EQ(folder.read_file("话术.ini").find(gbk("顺序")), std::string::npos)
        << "a library in its first order is stored as before";

    struct Move {
        std::string_view what; // a button, or the title of an own reply
        std::size_t group;
        std::size_t index;
    };
    const std::vector<Move> moves = {
        {control::按钮3减肥, after_sale, 1}, // a built-in into an own group
        {"退款", 0, 0},                      // an own reply before the built-ins
        {control::按钮3导航, 0, 4},          // a built-in down in its own group
        {control::按钮28, 1, 0},             // a built-in into another built-in group
        {"快递", after_sale, 99},            // to the end
    };
    const auto id_of = [&](std::string_view what) {
        if (const Reply* reply = library.find_builtin(what))
            return reply->id;
        return what == "退款" ? refund : parcel;
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.what);
        const ReplyId id = id_of(move.what);
        ASSERT_TRUE(library.move_reply(id, move.group, move.index));
        const ReplyLibrary::Place place = *library.place_of(id);
        EXPECT_EQ(place.group, move.group);
        EXPECT_EQ(place.index,
                  std::min(move.index, library.groups()[move.group].replies.size() - 1));
    }
    ASSERT_TRUE(library.set_hidden(builtin(library, control::按钮3减肥), true));
    ASSERT_TRUE(library.set_text(builtin(library, control::按钮28), gbk("改过")));

    const ReplyLibrary loaded = reloaded(library);
    EXPECT_EQ(contents(loaded), contents(library));
    EXPECT_EQ(contents(reloaded(loaded)), contents(library)) << "saved again as read";
}

TEST_F(LibraryFile, DeletionsAreUndoneLatestFirstWhereTheyWereAlsoAfterTheFileWasReadAgain)
{
    ReplyLibrary library;
    const std::size_t after_sale = *library.add_group(gbk("售后"));
    const std::size_t latin = *library.add_group("Latin");
    library.add_reply(after_sale, gbk("退款"), gbk("已退款"));
    const ReplyId parcel = *library.add_reply(after_sale, gbk("快递"), gbk("已发货"));
    library.add_reply(after_sale, gbk("好评"), gbk("谢谢"));
    library.add_reply(latin, "Thanks", "thank you");
    library.mark_used(parcel);
    const ReplyId hello = library.find_builtin(control::按钮3你好)->id;
    const ReplyId acne = library.find_builtin(control::按钮9)->id;
    ASSERT_TRUE(library.move_reply(acne, latin, 0));

    DeletionHistory history;
    EXPECT_FALSE(history.delete_reply(library, 9999));
    EXPECT_FALSE(history.remove_group(library, 0)) << "a built-in group";
    EXPECT_FALSE(history.can_undo());
    struct Deletion {
        std::string_view what;
        std::function<bool()> run;
    };
    const std::vector<Deletion> deletions = {
        {"an own reply from the middle", [&] { return history.delete_reply(library, parcel); }},
        {"a built-in, hidden", [&] { return history.delete_reply(library, hello); }},
        {"a group holding a built-in", [&] { return history.remove_group(library, latin); }},
    };
    std::vector<std::vector<library_test::GroupContents>> before;
    for (const Deletion& deletion : deletions) {
        before.push_back(contents(library));
        ASSERT_TRUE(deletion.run()) << deletion.what;
    }
    EXPECT_EQ(summary(library), "[瘦身减肥产品话术] 按钮3你好(hidden) [祛痘产品话术] 按钮9(hidden) "
                                "[售后] 退款:已退款 好评:谢谢");
    // Each undone into the library as read back from its file.
    for (std::size_t i = deletions.size(); i-- > 0;) {
        library = reloaded(library);
        ASSERT_TRUE(history.can_undo());
        const std::optional<ReplyId> back = history.undo(library);
        ASSERT_TRUE(back) << "undoing " << deletions[i].what;
        EXPECT_EQ(contents(library), before[i]) << "undoing " << deletions[i].what;
    }
    EXPECT_FALSE(history.can_undo());
    EXPECT_FALSE(history.undo(library));
}

TEST(ReplyLibrary, AnUndoneDeletionLosesNothingWhenItsGroupIsGoneAndOnlyTheLastAreKept)
{
    ReplyLibrary library;
    const std::size_t own = *library.add_group("mine");
    library.add_group("other");
    std::vector<ReplyId> ids;
    for (std::size_t i = 0; i <= DeletionHistory::kKept; ++i)
        ids.push_back(*library.add_reply(own, std::to_string(i), "x"));
    DeletionHistory history;
    for (const ReplyId id : ids)
        ASSERT_TRUE(history.delete_reply(library, id));
    // The group of the last deleted reply was renamed: it comes back in a
    // group of the old name, made again where that group was.
    ASSERT_TRUE(library.rename_group(own, "renamed"));
    ASSERT_TRUE(history.undo(library));
    EXPECT_EQ(summary(library), "[mine] 20:x [renamed] [other]");

    std::size_t undone = 1;
    while (history.undo(library))
        ++undone;
    EXPECT_EQ(undone, DeletionHistory::kKept);
    EXPECT_EQ(library.groups()[own].replies.size(), DeletionHistory::kKept)
        << "all but the first deleted";
}

TEST(ReplyLibrary, GroupNamesAreOneTrimmedLineUniqueInAnyLatinCase)
{
    ReplyLibrary library;
    ASSERT_TRUE(library.add_group(gbk("My Group")));
    struct Case {
        Text name;
        GroupNameProblem problem;
    };
    const std::vector<Case> cases = {
        {"", GroupNameProblem::Empty},
        {gbk(" \t　 "), GroupNameProblem::Empty},
        {"my group", GroupNameProblem::Taken},
        {gbk("  MY GROUP　"), GroupNameProblem::Taken},
        {gbk("瘦身减肥产品话术"), GroupNameProblem::Taken},
        {gbk("my\r\ngroup"), GroupNameProblem::Taken},
        {gbk("My Group 2"), GroupNameProblem::None},
    };
    for (const Case& c : cases) {
        const GroupNameProblem problem = library.check_group_name(c.name);
        EXPECT_EQ(problem, c.problem) << to_desktop(c.name);
        EXPECT_EQ(group_name_message(problem).empty(), problem == GroupNameProblem::None);
    }
    EXPECT_EQ(library.check_group_name("my group", 3), GroupNameProblem::None) << "its own name";
    ASSERT_TRUE(library.rename_group(3, gbk(" 新\r\n名 ")));
    EXPECT_EQ(library.groups()[3].name, gbk("新 名"));
}
