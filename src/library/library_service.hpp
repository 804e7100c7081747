#pragma once
// The reply library's one home: it reads the library file beside the
// settings, keeps it between uses (read again only when the file changed),
// saves every change at once and carries out what the seller asks of a reply,
// a group or a pack; it also keeps the library's one setting. The windows only
// show what it holds and ask the seller; the reply buttons press through it.
//
// A change is made here at once and saved in the background, in order
// with the settings (HostServices::write_in_order). A change that cannot be
// saved (the folder cannot be written, or there is a file that cannot be
// read) is kept here all the same and saved with the next one, so the
// seller's work is never dropped while the program runs.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <vector>

#include "host/host_services.hpp"
#include "library/deletion_history.hpp"
#include "library/library_cache.hpp"
#include "library/library_index.hpp"
#include "library/library_saves.hpp"
#include "library/reply_library.hpp"
#include "library/reply_packs.hpp"

namespace library {

// What a change left: whether it reached the file, and the reply it made or
// touched (for the window to keep in view).
struct ChangeOutcome {
    bool saved = true; // false: known at once not to have been saved
    std::optional<ReplyId> reply;
    Text note; // what was done, for the window's status line (GBK); may be empty
};

// What a save done in the background brings the windows.
enum class SaveNews {
    Failed,        // a change the seller must hear of was not saved
    LibraryMerged, // saved, with another copy's changes in it: list them
};

// The texts the seller gives a reply in the editor.
struct ReplyEdit {
    Text title; // own replies only
    Text text;
    Text copied; // the two-text built-in only
};

// The library file read, and the library's index made, apart from the
// service: on any thread.
struct LibraryReading {
    LibraryCache::Reading file;
    std::shared_ptr<const LibraryIndex> index;
};

// Runs a reading away from the window's thread and hands what it read to
// `take` on the window's thread.
using ReadingRunner = std::function<void(std::function<LibraryReading()> read,
                                         std::function<void(LibraryReading)> take)>;

// An import carried out on a copy of the library and saved, apart from the
// service: on any thread.
struct ImportSaving {
    Text folder;
    bool saved = false;
    std::shared_ptr<LoadedLibrary> library;
    std::shared_ptr<const LibraryIndex> index; // of the library
    std::size_t replies = 0;                   // imported (replies_imported)
    std::uint64_t changes_before = 0;          // the seller's, when the import began
};

// A pack read and weighed before anything changes: either why nothing can be
// imported, or the plan with the questions to put to the seller (GBK).
struct ImportProposal {
    Text refusal;         // a damaged pack, or nothing in it the library lacks
    Text question;        // what the import adds and replaces; import?
    Text edited_question; // empty unless it replaces replies the seller edited
    ImportPlan plan;
};

// How many replies an import carries out: every addition, and every
// replacement but those of the seller's edits she wanted kept.
std::size_t replies_imported(const ImportPlan& plan, bool replace_edited);

class LibraryService {
public:
    // A library file or pack larger than this is read in the background
    // (when a runner is given): smaller ones are read in well under a frame.
    static constexpr std::size_t kReadAtOnceBytes = std::size_t{256} << 10;

    explicit LibraryService(std::chrono::nanoseconds settle_time = LibraryCache::kSettleTime);

    // From now on a large library file is read, and its index made, by the
    // runner; without one (the default) every look reads at once.
    void read_in_background(ReadingRunner runner) { runner_ = std::move(runner); }
    // Runs `then` once the library is the file's as it is now: at once when
    // it is, or when the file is small enough to read at once; otherwise once
    // the runner has read it, in the order they were asked for.
    void when_current(HostServices& host, std::function<void()> then);
    // A reading in the background is under way.
    bool loading() const { return loading_; }

    // The library as its file has it now (a change not yet saved laid over
    // it), the teams' groups after it. Looks at the file: use it when a
    // window opens and for a press.
    const ReplyLibrary& refresh(HostServices& host);
    // What the last look or change left, without looking at the file.
    const ReplyLibrary& library() const { return shown()->library; }
    // The library as the windows list and search it; made again after a
    // change or a look that found the file changed.
    std::shared_ptr<const LibraryIndex> index();
    // The library file is there but cannot be read, and is never saved over.
    bool file_unreadable() const { return current_->state == LibraryFileState::Unreadable; }
    // What the seller is told of a change that was not saved (GBK): the file
    // that cannot be read and is left as it is, or the folder that cannot be
    // written.
    Text not_saved_message(HostServices& host) const;

    // The groups of the teams' packs, shown after the seller's own groups
    // (see ReplyLibrary::add_team_group) and read-only: listed, searched and
    // used like her replies, but never changed, stamped or saved, and no
    // change of hers reaches them. Replaces the teams' groups given before:
    // to be called whenever a team's pack changed. Their reply ids are new
    // ones.
    void set_team_groups(std::vector<TeamGroup> groups);
    // Replies of the teams' groups copied into the seller's own groups of the
    // same names (made when missing), each one only when the group does not
    // hold it yet; noted "已复制到我的话术 N 条". Other replies are passed over.
    ChangeOutcome copy_to_own(HostServices& host, std::span<const ReplyId> replies);

    // A reply button's press: its reply as the library has it, once the
    // library is current (when_current).
    void press_button(HostServices& host, ControlName button);
    // A reply used from the library: shown and copied as its button does,
    // then stamped as the most recently used one; noted as copied unless it
    // is a notice that is only shown.
    ChangeOutcome use(HostServices& host, ReplyId id);
    // The two halves of use(), for a caller that hands the reply on before
    // the stamp is saved (the picker pastes it first). False when there is
    // no such reply.
    bool show_and_copy(HostServices& host, ReplyId id);
    ChangeOutcome stamp_used(HostServices& host, ReplyId id);

    // The editor's changes, noted as saved once they are.
    ChangeOutcome edit(HostServices& host, ReplyId id, const ReplyEdit& edit);
    // A built-in reply's texts back to the built-in ones, and shown again.
    ChangeOutcome restore(HostServices& host, ReplyId id);
    ChangeOutcome add_reply(HostServices& host, std::size_t group, const ReplyEdit& edit);
    // An own reply is deleted; a built-in one only hidden.
    ChangeOutcome remove(HostServices& host, ReplyId id);
    // One place up (step -1) or down (step 1) within its group.
    ChangeOutcome move_by(HostServices& host, ReplyId id, int step);
    // To the end of another group.
    ChangeOutcome move_to_group(HostServices& host, ReplyId id, std::size_t group);
    ChangeOutcome show_hidden(HostServices& host, std::span<const std::size_t> groups);
    ChangeOutcome add_group(HostServices& host, const Text& name);
    ChangeOutcome rename_group(HostServices& host, std::size_t group, const Text& name);
    ChangeOutcome remove_group(HostServices& host, std::size_t group);
    // The last deletion (of a reply or a group) put back; the reply put back.
    bool can_undo_deletion() const { return deletions_.can_undo(); }
    ChangeOutcome undo_deletion(HostServices& host);

    // The groups written as a pack to the file (file-system bytes): how many
    // replies it holds; none when it cannot be written.
    std::optional<std::size_t> export_pack(const Text& path,
                                           std::span<const std::size_t> groups) const;
    ImportProposal propose_import(const Text& path) const;
    // Replies the seller edited are replaced only when she agreed to it.
    ChangeOutcome import(HostServices& host, const ImportPlan& plan, bool replace_edited);

    // The same import in two steps that may run on any thread, for a pack
    // or library large enough (import_takes_long) to be imported in the
    // background. Each gives nothing once `stop` is asked for, and then the
    // library and its file are as they were; take_import takes what the
    // second one saved. The second merges into the file against what the
    // saves before it left, so it runs in order with them: import_in_order.
    bool import_takes_long(HostServices& host, const Text& path) const;
    std::function<std::optional<ImportProposal>(std::stop_token)>
    proposing_import(const Text& path) const;
    std::function<std::optional<ImportSaving>(std::stop_token)>
    importing(HostServices& host, const ImportPlan& plan, bool replace_edited) const;
    // importing() run in order with the saves of the seller's changes and
    // the settings, on their writing thread; `done` gets what it gave on
    // the calling thread, for take_import.
    void import_in_order(HostServices& host, const ImportPlan& plan, bool replace_edited,
                         std::stop_token stop,
                         std::function<void(std::optional<ImportSaving>)> done) const;
    // A change the seller made while the import ran is kept: its save, after
    // the import's, lays it over the file that holds the import and brings
    // the import into the list.
    ChangeOutcome take_import(ImportSaving saving);

    // Told on the window's thread of what a save in the background brought.
    void on_save_news(std::function<void(SaveNews)> listener) { save_news_ = std::move(listener); }

    // The library window, opened by whoever shows it (the 话术库 button's
    // handler asks for it without knowing the window).
    void set_window_opener(std::function<void()> open) { open_window_ = std::move(open); }
    void open_window() const
    {
        if (open_window_)
            open_window_();
    }

    // 配置.ini [话术库] 使用后关闭: whether the library window closes after a
    // reply is used.
    bool close_after_use(HostServices& host) const;
    void set_close_after_use(HostServices& host, bool close) const;

private:
    // Whether the seller hears of a change that could not be saved: a use
    // only stamps the reply, and a lost stamp is not worth a box.
    enum class Telling { Failure, Nothing };
    // Applies the edit to a copy of the library, keeps the copy and asks for
    // it to be saved; an edit that returns false changed nothing, and
    // nothing is saved.
    ChangeOutcome change(HostServices& host, const std::function<bool(ReplyLibrary&)>& edit,
                         std::optional<ReplyId> reply = std::nullopt,
                         Telling telling = Telling::Failure);
    // Asks for the library as it is now to be saved; false when that failed
    // at once (a host that saves while it is asked).
    bool save(HostServices& host);
    void saved(const Text& folder, const std::optional<LibrarySaves::Outcome>& outcome);
    // A changed library kept, and kept as the file's when it was saved.
    ChangeOutcome keep(const Text& folder, bool saved, std::shared_ptr<LoadedLibrary> changed,
                       std::optional<ReplyId> reply);
    // The library just read from the file, or saved to it, is the file's.
    void kept_as_read();
    std::function<LibraryReading()> reading(const Text& folder) const;
    void take(LibraryReading reading);

    // The seller's library with the teams' groups after it: the library
    // itself while there are none. Made again when either changed.
    const std::shared_ptr<const LoadedLibrary>& shown() const;

    std::shared_ptr<const std::vector<TeamGroup>> teams_ =
        std::make_shared<const std::vector<TeamGroup>>();
    mutable std::shared_ptr<const LoadedLibrary> shown_;
    mutable std::shared_ptr<const LoadedLibrary> shown_of_; // the library shown_ was made of
    DeletionHistory deletions_;
    std::function<void()> open_window_;
    LibraryCache cache_;
    std::shared_ptr<const LoadedLibrary> current_;
    // Shared with the saves under way, which may end after the service.
    std::shared_ptr<LibrarySaves> saves_;
    // Changes not saved yet: a save is under way, or failed.
    bool unsaved_ = false;
    bool tell_failure_ = false; // of a change not saved yet
    int failures_ = 0;
    bool asking_ = false;            // for a save, from a host that may save at once
    std::uint64_t changes_made_ = 0; // by the seller, counted
    std::function<void(SaveNews)> save_news_;
    // Gone with the service: a save that ends later tells nobody.
    std::shared_ptr<int> alive_ = std::make_shared<int>();
    std::shared_ptr<const LibraryIndex> index_;
    ReadingRunner runner_;
    bool loading_ = false;
    std::vector<std::function<void()>> waiting_; // for the reading under way
};

} // namespace library
