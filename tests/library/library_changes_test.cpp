// Changes to a library of many replies, each group of several runs (see
// reply_list.hpp): after every kind of change the index kept from the one
// before finds exactly what an index made afresh finds; changes of every kind
// made fast one after another, some while a save runs, all reach the file; a
// large import and a change made right after it are saved in that order.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "host/charset.hpp"
#include "library/library_contents.hpp"
#include "library/library_index.hpp"
#include "library/library_service.hpp"
#include "support/big_library.hpp"
#include "support/recording_host.hpp"
#include "support/temp_dir.hpp"
#include "window/control_names.hpp"

using namespace library;
using library_test::contents;

namespace {

// Two own groups, of 1,000 replies and of 300.
constexpr std::size_t kReplies = big_library::kRepliesPerGroup + 300;

struct Change {
    const char* what;
    std::function<void(LibraryService&, HostServices&)> make;
};

std::size_t own_group(const LibraryService& service, std::size_t n)
{
    return *service.library().find_group(big_library::group_name(n));
}

// The id of own reply `n` as the file first held it (found by its title).
ReplyId own_reply(const LibraryService& service, std::size_t n)
{
    const std::size_t group = own_group(service, n);
    for (const Reply& reply : service.library().groups()[group].replies)
        if (reply.title == big_library::title(n))
            return reply.id;
    return 0;
}

ReplyId button(const LibraryService& service, ControlName control)
{
    return service.library().find_builtin(control)->id;
}

// Every kind of change, in the middle of a run, at a run's ends and across
// groups.
const std::vector<Change>& every_kind_of_change()
{
    static const std::vector<Change> changes = {
        {"an own reply edited",
         [](LibraryService& s, HostServices& h) {
             s.edit(h, own_reply(s, 300), {gbk("改过的标题"), gbk("改过的话术 wxyz"), {}});
         }},
        {"a button's reply edited",
         [](LibraryService& s, HostServices& h) {
             s.edit(h, button(s, control::按钮9), {{}, gbk("新的话 wxyz"), {}});
         }},
        {"an own reply used",
         [](LibraryService& s, HostServices& h) { s.use(h, own_reply(s, 700)); }},
        {"an own reply deleted",
         [](LibraryService& s, HostServices& h) { s.remove(h, own_reply(s, 256)); }},
        {"a button's reply hidden",
         [](LibraryService& s, HostServices& h) { s.remove(h, button(s, control::按钮10)); }},
        {"the deletion undone", [](LibraryService& s, HostServices& h) { s.undo_deletion(h); }},
        {"moved up across a run's start",
         [](LibraryService& s, HostServices& h) { s.move_by(h, own_reply(s, 512), -1); }},
        {"moved down",
         [](LibraryService& s, HostServices& h) { s.move_by(h, own_reply(s, 5), 1); }},
        {"moved to another group",
         [](LibraryService& s, HostServices& h) {
             s.move_to_group(h, own_reply(s, 10), own_group(s, kReplies - 1));
         }},
        {"a reply added",
         [](LibraryService& s, HostServices& h) {
             s.add_reply(h, own_group(s, 0), {gbk("新加的"), gbk("新加的话术 wxyz"), {}});
         }},
        {"a group added", [](LibraryService& s, HostServices& h) { s.add_group(h, gbk("新组")); }},
        {"a group renamed",
         [](LibraryService& s, HostServices& h) {
             s.rename_group(h, own_group(s, kReplies - 1), gbk("改名的组"));
         }},
        {"a group removed",
         [](LibraryService& s, HostServices& h) { s.remove_group(h, own_group(s, 0)); }},
        {"the group's removal undone",
         [](LibraryService& s, HostServices& h) { s.undo_deletion(h); }},
        {"a built-in restored",
         [](LibraryService& s, HostServices& h) { s.restore(h, button(s, control::按钮9)); }},
        {"hidden ones shown",
         [](LibraryService& s, HostServices& h) {
             s.remove(h, button(s, control::按钮10));
             const std::vector<std::size_t> builtin_groups{0, 1, 2};
             s.show_hidden(h, builtin_groups);
         }},
    };
    return changes;
}

// Each query: none, a letter most replies hold, the words the changes bring,
// a title of the file, initials.
const std::vector<std::string> kQueries = {"", "j", "wxyz", "新", "jf"};

// The index finds what a fresh one finds: every reply, its line, and the
// matches of every query in every group.
::testing::AssertionResult finds_as_fresh(const LibraryIndex& index)
{
    const LibraryIndex fresh(std::make_shared<const LoadedLibrary>(*index.source()), nullptr);
    const std::vector<ReplyGroup>& groups = index.library().groups();
    for (std::size_t g = 0; g < groups.size(); ++g) {
        std::size_t i = 0;
        for (const Reply& reply : groups[g].replies) {
            if (index.find(reply.id) != &reply || index.line(reply.id) != fresh.line(reply.id))
                return ::testing::AssertionFailure()
                       << "reply " << reply.id << " at " << g << "," << i << ": "
                       << index.line(reply.id) << " against " << fresh.line(reply.id);
            ++i;
        }
    }
    std::vector<std::size_t> every(groups.size());
    std::iota(every.begin(), every.end(), std::size_t{0});
    for (const std::string& query : kQueries)
        if (index.filter(gbk(query), every) != fresh.filter(gbk(query), every))
            return ::testing::AssertionFailure() << "the matches of \"" << query << "\" differ";
    return ::testing::AssertionSuccess();
}

class LibraryChanges : public ::testing::Test {
protected:
    LibraryChanges()
    {
        folder.write_file("话术.ini", big_library::library_file(kReplies));
        service.refresh(host);
    }

    // Every held save run and its outcome told.
    void save_all()
    {
        while (host.held_writes() > 0)
            host.run_held_write();
        host.tell_written();
    }

    // What another start of the program reads.
    std::vector<library_test::GroupContents> in_file() const
    {
        RecordingHost reader{folder.path()};
        return contents(LibraryService().refresh(reader));
    }

    TempDir folder;
    RecordingHost host{folder.path()};
    LibraryService service;
};

} // namespace

TEST_F(LibraryChanges, TheIndexFindsWhatAFreshIndexFindsAfterEveryKindOfChange)
{
    ASSERT_GT(service.library().groups()[own_group(service, 0)].replies.runs().size(), 2U);
    std::shared_ptr<const LibraryIndex> index = service.index();
    ASSERT_TRUE(finds_as_fresh(*index));
    for (const Change& change : every_kind_of_change()) {
        SCOPED_TRACE(change.what);
        const LoadedLibrary* before = index->source();
        change.make(service, host);
        index = service.index();
        EXPECT_NE(index->source(), before) << "the change was made";
        EXPECT_TRUE(finds_as_fresh(*index));
    }
}

TEST_F(LibraryChanges, MadeFastSomeWhileASaveRunsAllReachTheFile)
{
    host.hold_writes = true;
    const std::vector<Change>& changes = every_kind_of_change();
    for (std::size_t c = 0; c < changes.size(); ++c) {
        SCOPED_TRACE(changes[c].what);
        changes[c].make(service, host);
        // Every third change waits; the others find a save under way.
        if (c % 3 == 0) {
            host.run_held_write();
        } else if (c % 3 == 1) {
            host.tell_written();
        }
    }
    save_all();
    EXPECT_EQ(in_file(), contents(service.library()));
    EXPECT_EQ(host.held_writes(), 0U);
}

TEST_F(LibraryChanges, ALargeImportAndAChangeMadeRightAfterItAreSavedInThatOrder)
{
    const ImportProposal proposal =
        service.propose_import(folder.write_file("pack.ini", big_library::pack_file(kReplies)));
    ASSERT_TRUE(proposal.refusal.empty());
    const Text text_before = service.library().find(own_reply(service, 5))->text;
    host.hold_writes = true;
    std::optional<ChangeOutcome> imported;
    service.import_in_order(host, proposal.plan, true, {}, [&](std::optional<ImportSaving> saving) {
        ASSERT_TRUE(saving);
        imported = service.take_import(std::move(*saving));
    });
    ASSERT_EQ(host.held_writes(), 1U) << "the import waits for its turn on the writing thread";
    service.add_reply(host, own_group(service, 0), {gbk("新加的"), gbk("导入之后加的"), {}});
    ASSERT_EQ(host.held_writes(), 2U);

    save_all();
    ASSERT_TRUE(imported && imported->saved);
    const std::vector<library_test::GroupContents> file = in_file();
    EXPECT_EQ(file, contents(service.library()));
    const auto& group = file[own_group(service, 0)].replies;
    EXPECT_EQ(group.back().title, gbk("新加的"));
    EXPECT_NE(group[5].text, text_before) << "the pack's text replaced the reply's";
}
