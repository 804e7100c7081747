// Libraries of many replies: every reply found where it stands after any
// change (the library keeps their places instead of walking its groups);
// arranging a group in one pass is moving each reply in turn; a library of
// 100,000 replies reads back whole; a large pack imports whole or not at all,
// and an import stopped at any step changes nothing; a large file is read by
// the runner given, and the presses made meanwhile wait for it in order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/charset.hpp"
#include "library/library_contents.hpp"
#include "library/library_service.hpp"
#include "library/library_store.hpp"
#include "library/library_texts.hpp"
#include "library/reply_packs.hpp"
#include "support/big_library.hpp"
#include "support/reply_entries.hpp"
#include "support/recording_host.hpp"
#include "support/temp_dir.hpp"
#include "replies/reply_texts.hpp"
#include "window/control_names.hpp"

using namespace library;
using library_test::contents;

namespace {

// Every reply is found by its id where a walk of the groups finds it, and
// the ids of `gone` are found nowhere.
::testing::AssertionResult places_hold(const ReplyLibrary& library,
                                       const std::vector<ReplyId>& gone = {})
{
    for (std::size_t g = 0; g < library.groups().size(); ++g)
        for (std::size_t i = 0; i < library.groups()[g].replies.size(); ++i) {
            const Reply& reply = library.groups()[g].replies[i];
            const auto place = library.place_of(reply.id);
            if (!place || place->group != g || place->index != i ||
                library.find(reply.id) != &reply)
                return ::testing::AssertionFailure()
                       << "reply " << reply.id << " at " << g << "," << i << " is not found there";
        }
    for (const ReplyId id : gone)
        if (library.find(id))
            return ::testing::AssertionFailure() << "reply " << id << " is gone but found";
    if (const Reply* button = library.find_builtin(control::按钮28);
        !button || button->control != control::按钮28)
        return ::testing::AssertionFailure() << "a button's reply is not found by its button";
    return ::testing::AssertionSuccess();
}

struct Seller {
    ReplyLibrary library;
    std::size_t after_sale = *library.add_group(gbk("售后"));
    std::size_t other = *library.add_group(gbk("其他"));
    ReplyId refund = *library.add_reply(after_sale, gbk("退款"), gbk("已退款"));
    ReplyId parcel = *library.add_reply(after_sale, gbk("快递"), gbk("已发货"));
    ReplyId thanks = *library.add_reply(other, gbk("好评"), gbk("谢谢"));
    ReplyId button = library.find_builtin(control::按钮3减肥)->id;
    std::vector<ReplyId> gone;
};

TEST(ReplyPlaces, EveryReplyIsFoundWhereItStandsAfterEachChange)
{
    struct Change {
        const char* what;
        std::function<void(Seller&)> make;
    };
    const std::vector<Change> changes = {
        {"a reply added", [](Seller& s) { s.library.add_reply(s.other, gbk("新"), gbk("新的")); }},
        {"moved up in its group",
         [](Seller& s) { s.library.move_reply(s.parcel, s.after_sale, 0); }},
        {"a button into an own group",
         [](Seller& s) { s.library.move_reply(s.button, s.after_sale, 1); }},
        {"an own reply before the built-ins",
         [](Seller& s) { s.library.move_reply(s.thanks, 0, 0); }},
        {"a group made before the others",
         [](Seller& s) { s.library.add_group_at(gbk("最前"), 3); }},
        {"a reply deleted",
         [](Seller& s) {
             s.library.remove_reply(s.refund);
             s.gone.push_back(s.refund);
         }},
        {"a group with a button deleted",
         [](Seller& s) {
             const std::size_t g = *s.library.find_group(gbk("售后"));
             s.gone.push_back(s.parcel);
             s.library.remove_group(g);
         }},
        {"a deleted reply put back",
         [](Seller& s) {
             Reply back;
             back.title = gbk("退款");
             back.text = gbk("已退款");
             s.library.put_back(*s.library.find_group(gbk("其他")), 0, back);
         }},
        {"a group arranged",
         [](Seller& s) {
             const std::vector<ReplyId> order = {s.button, s.thanks};
             s.library.arrange(*s.library.find_group(gbk("其他")), order);
         }},
    };
    Seller seller;
    ASSERT_TRUE(places_hold(seller.library));
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make(seller);
        EXPECT_TRUE(places_hold(seller.library, seller.gone));
        const ReplyLibrary copy = seller.library;
        EXPECT_TRUE(places_hold(copy, seller.gone)) << "in a copy";
    }
}

TEST(ReplyLibraryArrange, IsMovingEachNamedReplyToItsPlaceInTurn)
{
    struct Case {
        const char* what;
        std::function<std::vector<ReplyId>(const Seller&)> order;
        std::size_t group = 0; // 0: the seller's 售后
    };
    const std::vector<Case> cases = {
        {"its own replies turned round",
         [](const Seller& s) {
             return std::vector<ReplyId>{s.parcel, s.refund};
         }},
        {"a button and a reply of another group taken in",
         [](const Seller& s) {
             return std::vector<ReplyId>{s.thanks, s.parcel, s.button};
         }},
        {"only some named: the rest follow as they were",
         [](const Seller& s) { return std::vector<ReplyId>{s.parcel}; }},
        {"nothing named", [](const Seller&) { return std::vector<ReplyId>{}; }},
        {"an id of no reply passed over",
         [](const Seller& s) {
             return std::vector<ReplyId>{9999, s.parcel, 0};
         }},
        {"into a built-in group",
         [](const Seller& s) {
             return std::vector<ReplyId>{s.refund, s.button};
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Seller moved;
        Seller arranged;
        const std::size_t group = c.group == 0 ? moved.after_sale : c.group;
        const std::vector<ReplyId> order = c.order(moved);
        std::size_t index = 0;
        for (const ReplyId id : order)
            if (moved.library.move_reply(id, group, index))
                ++index;
        arranged.library.arrange(group, order);
        EXPECT_EQ(contents(arranged.library), contents(moved.library));
        EXPECT_TRUE(places_hold(arranged.library));
    }
}

TEST(LargeLibrary, OneHundredThousandRepliesReadBackWhole)
{
    constexpr std::size_t kReplies = 100000;
    const TempDir folder;
    folder.write_file("话术.ini", big_library::library_file(kReplies));
    const LoadedLibrary loaded = load_library(folder.path());
    ASSERT_EQ(loaded.state, LibraryFileState::Loaded);
    const ReplyLibrary& library = loaded.library;
    ASSERT_EQ(library.groups().size(),
              kBuiltinFrames.size() + kReplies / big_library::kRepliesPerGroup);
    std::size_t own = 0;
    for (const ReplyGroup& group : library.groups())
        for (const Reply& reply : group.replies)
            own += reply.builtin() ? 0 : 1;
    EXPECT_EQ(own, kReplies);
    const ReplyGroup& last = library.groups().back();
    EXPECT_EQ(last.name, big_library::group_name(kReplies - 1));
    EXPECT_EQ(last.replies.back().title, big_library::title(kReplies - 1));
    EXPECT_TRUE(places_hold(library));
}

TEST(LargePack, ImportsWholeOrNotAtAll)
{
    constexpr std::size_t kLibrary = 20000;
    constexpr std::size_t kPack = 68000;
    const TempDir folder;
    const std::string library_bytes = big_library::library_file(kLibrary);
    folder.write_file("话术.ini", library_bytes);
    const std::string pack = big_library::pack_file(kPack);
    ReplyLibrary library = load_library(folder.path()).library;

    // Cut short anywhere in its last lines: nothing of it.
    for (const std::size_t cut : {pack.size() - 3, pack.size() / 2}) {
        SCOPED_TRACE(cut);
        const PackReading reading = read_pack(folder.write_file("pack.ini", pack.substr(0, cut)));
        EXPECT_EQ(reading.problem, PackProblem::Cut);
        EXPECT_TRUE(reading.contents.groups.empty());
    }

    const PackReading reading = read_pack(folder.write_file("pack.ini", pack));
    ASSERT_EQ(reading.problem, PackProblem::None);
    const ImportPlan plan = plan_import(library, reading.contents);
    EXPECT_EQ(plan.replacements.size(), kLibrary);
    EXPECT_EQ(plan.additions.size(), kPack - kLibrary);
    EXPECT_EQ(plan.new_groups.size(), (kPack - kLibrary) / big_library::kRepliesPerGroup);
    EXPECT_EQ(folder.read_file("话术.ini"), library_bytes) << "weighing changes nothing";

    const ReplyLibrary before = library;
    apply_import(library, plan, true);
    ASSERT_TRUE(save_library_changes(folder.path(), before, library));
    const ReplyLibrary read_back = load_library(folder.path()).library;
    EXPECT_EQ(contents(read_back), contents(library));
    const ReplyGroup& last = read_back.groups().back();
    EXPECT_EQ(last.replies.size(), big_library::kRepliesPerGroup);
    EXPECT_EQ(last.replies.back().title, big_library::title(kPack - 1));
    EXPECT_TRUE(last.replies.back().imported);
}

TEST(LargePack, AnImportStoppedAtAnyStepChangesNothing)
{
    const TempDir folder;
    RecordingHost host(folder.path());
    const std::string library_bytes = big_library::library_file(1000);
    folder.write_file("话术.ini", library_bytes);
    const std::string pack = folder.write_file("pack.ini", big_library::pack_file(3000));
    LibraryService service;
    const std::string before = library_test::summary(service.refresh(host));

    std::stop_source stopped;
    stopped.request_stop();
    EXPECT_FALSE(service.proposing_import(pack)(stopped.get_token()).has_value())
        << "stopped while the pack is read";
    const std::optional<ImportProposal> proposal = service.proposing_import(pack)({});
    ASSERT_TRUE(proposal.has_value());
    ASSERT_TRUE(proposal->refusal.empty());
    EXPECT_FALSE(service.importing(host, proposal->plan, true)(stopped.get_token()).has_value())
        << "stopped before the file is written";
    EXPECT_EQ(folder.read_file("话术.ini"), library_bytes);
    EXPECT_EQ(library_test::summary(service.refresh(host)), before);

    std::optional<ImportSaving> saving = service.importing(host, proposal->plan, true)({});
    ASSERT_TRUE(saving.has_value());
    EXPECT_TRUE(service.take_import(std::move(*saving)).saved);
    EXPECT_TRUE(service.library().find_group(big_library::group_name(2999)).has_value());
    EXPECT_EQ(library_test::summary(LibraryService().refresh(host)),
              library_test::summary(service.library()))
        << "what was taken is what the file holds";
}

TEST(LibraryReading, ALargeFileIsReadByTheRunnerAndPressesMadeMeanwhileWaitInOrder)
{
    const TempDir folder;
    RecordingHost host(folder.path());
    LibraryService service;
    std::vector<std::function<void()>> readings; // run when the test says
    service.read_in_background(
        [&readings](auto read, auto take) { readings.push_back([read, take] { take(read()); }); });
    const Text first = gbk(reply_entry(control::按钮3导航).text);

    service.press_button(host, control::按钮3导航);
    EXPECT_TRUE(readings.empty()) << "no file: nothing to read in the background";
    EXPECT_EQ(host.clipboard, first);

    folder.write_file("话术.ini", big_library::library_file(5000));
    ASSERT_GT(big_library::library_file(5000).size(), LibraryService::kReadAtOnceBytes);
    service.press_button(host, control::按钮9);
    service.press_button(host, control::按钮3导航);
    EXPECT_TRUE(service.loading());
    ASSERT_EQ(readings.size(), 1u) << "one reading for both presses";
    EXPECT_EQ(host.clipboard_writes, 1) << "the presses wait for the reading";

    readings.front()();
    EXPECT_FALSE(service.loading());
    EXPECT_EQ(host.clipboard_writes, 3);
    EXPECT_EQ(host.clipboard, first) << "the presses in the order they were made";
    EXPECT_EQ(service.library().groups().size(), kBuiltinFrames.size() + 5);
}

} // namespace
