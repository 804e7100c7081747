#include "library/library_service.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "host/charset.hpp"
#include "library/library_choices.hpp"
#include "library/library_store.hpp"
#include "library/library_window_texts.hpp"
#include "library/placeholders.hpp"
#include "library/use_reply.hpp"
#include "settings/settings.hpp"

namespace library {

namespace {

// The size of a file; 0 when there is none.
std::size_t file_size(const Text& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
}

constexpr std::string_view kSettingOn = "1";
constexpr std::string_view kSettingOff = "0";

Text import_question(const ImportPlan& plan)
{
    return gbk(std::string(kImportPlanAdds) + std::to_string(plan.additions.size()) +
               std::string(kImportPlanNewGroups) + std::to_string(plan.new_groups.size()) +
               std::string(kImportPlanReplaces) + std::to_string(plan.replacements.size()) +
               std::string(kImportPlanQuestion));
}

Text edited_question(const ImportPlan& plan)
{
    if (!plan.replaces_edited())
        return Text();
    const auto edited = std::count_if(plan.replacements.begin(), plan.replacements.end(),
                                      [](const PlannedReplacement& r) { return r.seller_edited; });
    return gbk(std::string(kImportEditedBefore) + std::to_string(edited) +
               std::string(kImportEditedAfter));
}

// The editor's note once what it changed is saved.
ChangeOutcome noted_as_saved(ChangeOutcome outcome)
{
    if (outcome.saved)
        outcome.note = gbk(kSavedNote);
    return outcome;
}

Text imported_note(std::size_t replies)
{
    return gbk(std::string(kImportedNote) + std::to_string(replies) + std::string(kRepliesNoteEnd));
}

} // namespace

std::size_t replies_imported(const ImportPlan& plan, bool replace_edited)
{
    return plan.additions.size() +
           static_cast<std::size_t>(std::count_if(
               plan.replacements.begin(), plan.replacements.end(),
               [&](const PlannedReplacement& r) { return replace_edited || !r.seller_edited; }));
}

LibraryService::LibraryService(std::chrono::nanoseconds settle_time)
    : cache_(settle_time), current_(std::make_shared<const LoadedLibrary>()),
      saves_(std::make_shared<LibrarySaves>(current_))
{
}

const ReplyLibrary& LibraryService::refresh(HostServices& host)
{
    if (!unsaved_) {
        current_ = cache_.load(library_folder(host));
        kept_as_read();
    }
    return library();
}

void LibraryService::when_current(HostServices& host, std::function<void()> then)
{
    if (loading_) {
        waiting_.push_back(std::move(then));
        return;
    }
    const Text folder = library_folder(host);
    if (!unsaved_ && !cache_.current(folder) && runner_ &&
        file_size(library_path(folder)) > kReadAtOnceBytes) {
        loading_ = true;
        waiting_.push_back(std::move(then));
        runner_(reading(folder), [this](LibraryReading read) {
            take(std::move(read));
            loading_ = false;
            for (const std::function<void()>& next : std::exchange(waiting_, {}))
                next();
        });
        return;
    }
    refresh(host);
    then();
}

std::function<LibraryReading()> LibraryService::reading(const Text& folder) const
{
    return [read = cache_.reading(folder), earlier = index_] {
        LibraryReading reading{read(), nullptr};
        const auto& loaded = reading.file.loaded;
        reading.index = earlier && earlier->source() == loaded.get()
                            ? earlier
                            : std::make_shared<const LibraryIndex>(loaded, earlier.get());
        return reading;
    };
}

void LibraryService::take(LibraryReading reading)
{
    // A change not yet saved stays laid over the file.
    if (unsaved_)
        return;
    current_ = cache_.take(std::move(reading.file));
    kept_as_read();
    if (reading.index->source() == current_.get())
        index_ = std::move(reading.index);
}

std::shared_ptr<const LibraryIndex> LibraryService::index()
{
    const std::shared_ptr<const LoadedLibrary>& listed = shown();
    if (!index_ || index_->source() != listed.get())
        index_ = std::make_shared<const LibraryIndex>(listed, index_.get());
    return index_;
}

const std::shared_ptr<const LoadedLibrary>& LibraryService::shown() const
{
    if (teams_->empty())
        return current_;
    if (!shown_ || shown_of_ != current_) {
        auto shown = std::make_shared<LoadedLibrary>(*current_);
        for (const TeamGroup& group : *teams_)
            shown->library.add_team_group(group);
        shown_ = std::move(shown);
        shown_of_ = current_;
    }
    return shown_;
}

void LibraryService::set_team_groups(std::vector<TeamGroup> groups)
{
    teams_ = std::make_shared<const std::vector<TeamGroup>>(std::move(groups));
    shown_.reset();
    shown_of_.reset();
}

ChangeOutcome LibraryService::copy_to_own(HostServices& host, std::span<const ReplyId> replies)
{
    // The teams' groups stand after the seller's own, in the order given.
    const std::size_t own_groups = current_->library.groups().size();
    const ReplyLibrary& listed = library();
    std::size_t copied = 0;
    ChangeOutcome outcome = change(host, [&](ReplyLibrary& own) {
        for (const ReplyId id : replies) {
            const std::optional<ReplyLibrary::Place> place = listed.place_of(id);
            if (!place || place->group < own_groups)
                continue;
            const Text& name = (*teams_)[place->group - own_groups].name;
            const Reply& reply = listed.groups()[place->group].replies[place->index];
            std::optional<std::size_t> group = own.find_group(name);
            if (!group)
                group = own.add_group(name);
            if (!group)
                continue;
            const ReplyList& held = own.groups()[*group].replies;
            if (std::any_of(held.begin(), held.end(), [&](const Reply& r) {
                    return r.title == reply.title && r.text == reply.text;
                }))
                continue;
            own.add_reply(*group, reply.title, reply.text);
            ++copied;
        }
        return copied > 0;
    });
    outcome.note =
        gbk(std::string(kCopiedToOwnNote) + std::to_string(copied) + std::string(kRepliesNoteEnd));
    return outcome;
}

void LibraryService::press_button(HostServices& host, ControlName button)
{
    when_current(host, [this, &host, button] {
        if (const Reply* reply = library().find_builtin(button))
            use_reply(host, *reply, local_today());
    });
}

ChangeOutcome LibraryService::use(HostServices& host, ReplyId id)
{
    if (!show_and_copy(host, id))
        return {};
    const Text note = used_note(*library().find(id));
    ChangeOutcome outcome = stamp_used(host, id);
    outcome.note = note;
    return outcome;
}

bool LibraryService::show_and_copy(HostServices& host, ReplyId id)
{
    const Reply* reply = library().find(id);
    if (!reply)
        return false;
    use_reply(host, *reply, local_today());
    return true;
}

ChangeOutcome LibraryService::stamp_used(HostServices& host, ReplyId id)
{
    // A team's reply is not the seller's to stamp.
    if (!current_->library.find(id))
        return {};
    return change(
        host,
        [id](ReplyLibrary& library) {
            library.mark_used(id);
            return true;
        },
        id, Telling::Nothing);
}

ChangeOutcome LibraryService::edit(HostServices& host, ReplyId id, const ReplyEdit& edit)
{
    return noted_as_saved(change(
        host,
        [&](ReplyLibrary& library) {
            const bool found = library.find(id) != nullptr;
            library.set_title(id, edit.title);
            library.set_text(id, edit.text);
            library.set_copied(id, edit.copied);
            return found;
        },
        id));
}

ChangeOutcome LibraryService::restore(HostServices& host, ReplyId id)
{
    return noted_as_saved(change(
        host, [id](ReplyLibrary& library) { return library.restore_default(id); }, id));
}

ChangeOutcome LibraryService::add_reply(HostServices& host, std::size_t group,
                                        const ReplyEdit& edit)
{
    std::optional<ReplyId> added;
    ChangeOutcome outcome = change(host, [&](ReplyLibrary& library) {
        added = library.add_reply(group, edit.title, edit.text);
        return added.has_value();
    });
    outcome.reply = added;
    return noted_as_saved(outcome);
}

ChangeOutcome LibraryService::remove(HostServices& host, ReplyId id)
{
    return change(
        host, [this, id](ReplyLibrary& library) { return deletions_.delete_reply(library, id); });
}

ChangeOutcome LibraryService::move_by(HostServices& host, ReplyId id, int step)
{
    return change(
        host,
        [id, step](ReplyLibrary& library) {
            const auto place = library.place_of(id);
            if (!place || (step < 0 && place->index == 0))
                return false;
            return library.move_reply(id, place->group,
                                      place->index + static_cast<std::size_t>(step));
        },
        id);
}

ChangeOutcome LibraryService::move_to_group(HostServices& host, ReplyId id, std::size_t group)
{
    return change(
        host,
        [id, group](ReplyLibrary& library) {
            return group < library.groups().size() &&
                   library.move_reply(id, group, library.groups()[group].replies.size());
        },
        id);
}

ChangeOutcome LibraryService::show_hidden(HostServices& host, std::span<const std::size_t> groups)
{
    return change(host, [groups](ReplyLibrary& library) {
        bool shown = false;
        for (std::size_t g : groups)
            for (std::size_t i = 0;
                 g < library.groups().size() && i < library.groups()[g].replies.size(); ++i) {
                const Reply& reply = library.groups()[g].replies[i];
                if (reply.hidden)
                    shown |= library.set_hidden(reply.id, false);
            }
        return shown;
    });
}

ChangeOutcome LibraryService::add_group(HostServices& host, const Text& name)
{
    return change(host,
                  [&name](ReplyLibrary& library) { return library.add_group(name).has_value(); });
}

ChangeOutcome LibraryService::rename_group(HostServices& host, std::size_t group, const Text& name)
{
    return change(
        host, [group, &name](ReplyLibrary& library) { return library.rename_group(group, name); });
}

ChangeOutcome LibraryService::remove_group(HostServices& host, std::size_t group)
{
    return change(host, [this, group](ReplyLibrary& library) {
        return deletions_.remove_group(library, group);
    });
}

ChangeOutcome LibraryService::undo_deletion(HostServices& host)
{
    std::optional<ReplyId> back;
    ChangeOutcome outcome = change(host, [this, &back](ReplyLibrary& library) {
        const bool undone = deletions_.can_undo();
        back = deletions_.undo(library);
        return undone;
    });
    outcome.reply = back;
    return outcome;
}

std::optional<std::size_t> LibraryService::export_pack(const Text& path,
                                                       std::span<const std::size_t> groups) const
{
    if (!library::export_pack(path, library(), groups))
        return std::nullopt;
    // Counted as the pack reads back: exactly what another seller gets.
    std::size_t replies = 0;
    for (const StoredGroup& group : read_pack(path).contents.groups)
        replies += group.builtins.size() + group.replies.size();
    return replies;
}

ImportProposal LibraryService::propose_import(const Text& path) const
{
    return *proposing_import(path)({});
}

ChangeOutcome LibraryService::import(HostServices& host, const ImportPlan& plan,
                                     bool replace_edited)
{
    ChangeOutcome outcome = change(host, [&](ReplyLibrary& library) {
        apply_import(library, plan, replace_edited);
        return true;
    });
    outcome.note = imported_note(replies_imported(plan, replace_edited));
    return outcome;
}

bool LibraryService::import_takes_long(HostServices& host, const Text& path) const
{
    return file_size(path) + file_size(library_path(library_folder(host))) > kReadAtOnceBytes;
}

std::function<std::optional<ImportProposal>(std::stop_token)>
LibraryService::proposing_import(const Text& path) const
{
    return [path, loaded = current_](const std::stop_token& stop) -> std::optional<ImportProposal> {
        const PackReading reading = read_pack(path);
        if (stop.stop_requested())
            return std::nullopt;
        if (reading.problem != PackProblem::None)
            return ImportProposal{pack_problem_message(reading), {}, {}, {}};
        ImportProposal proposal;
        proposal.plan = plan_import(loaded->library, reading.contents);
        if (stop.stop_requested())
            return std::nullopt;
        if (proposal.plan.additions.empty() && proposal.plan.replacements.empty()) {
            proposal.refusal = gbk(kImportNothingMessage);
            return proposal;
        }
        proposal.question = import_question(proposal.plan);
        proposal.edited_question = edited_question(proposal.plan);
        return proposal;
    };
}

std::function<std::optional<ImportSaving>(std::stop_token)>
LibraryService::importing(HostServices& host, const ImportPlan& plan, bool replace_edited) const
{
    return [folder = library_folder(host), saves = saves_, from = current_, earlier = index_, plan,
            replace_edited,
            changes = changes_made_](const std::stop_token& stop) -> std::optional<ImportSaving> {
        // What the saves asked for before left in the file.
        const std::shared_ptr<const LoadedLibrary> base = saves->base();
        auto changed = std::make_shared<LoadedLibrary>(*from);
        apply_import(changed->library, plan, replace_edited);
        if (stop.stop_requested())
            return std::nullopt;
        const bool saved = save_library_changes(folder, base->library, changed->library, stop);
        if (!saved && stop.stop_requested())
            return std::nullopt;
        if (saved)
            changed->state = LibraryFileState::Loaded;
        auto index = std::make_shared<const LibraryIndex>(changed, earlier.get());
        return ImportSaving{folder,
                            saved,
                            std::move(changed),
                            std::move(index),
                            replies_imported(plan, replace_edited),
                            changes};
    };
}

void LibraryService::import_in_order(HostServices& host, const ImportPlan& plan,
                                     bool replace_edited, std::stop_token stop,
                                     std::function<void(std::optional<ImportSaving>)> done) const
{
    auto saving = std::make_shared<std::optional<ImportSaving>>();
    host.write_in_order([work = importing(host, plan, replace_edited), stop = std::move(stop),
                         saving] { *saving = work(stop); },
                        [saving, done = std::move(done)] { done(std::move(*saving)); });
}

ChangeOutcome LibraryService::take_import(ImportSaving saving)
{
    if (saving.changes_before != changes_made_)
        return {saving.saved, std::nullopt, imported_note(saving.replies)};
    ChangeOutcome outcome =
        keep(saving.folder, saving.saved, std::move(saving.library), std::nullopt);
    outcome.note = imported_note(saving.replies);
    if (saving.index->source() == current_.get())
        index_ = std::move(saving.index);
    return outcome;
}

bool LibraryService::close_after_use(HostServices& host) const
{
    return host.ini_read(SettingsPath(host), gbk(kLibrarySettingsSection),
                         gbk(kCloseAfterUseKey)) == kSettingOn;
}

void LibraryService::set_close_after_use(HostServices& host, bool close) const
{
    // In order with the other settings saves, in the background: a lock on
    // the settings folder held by another program never holds up the window.
    // A write that fails is made again by the next click.
    host.ini_write_in_order(SettingsPath(host),
                            {{gbk(kLibrarySettingsSection), gbk(kCloseAfterUseKey),
                              Text(close ? kSettingOn : kSettingOff), false}},
                            [](bool) {});
}

ChangeOutcome LibraryService::change(HostServices& host,
                                     const std::function<bool(ReplyLibrary&)>& edit,
                                     std::optional<ReplyId> reply, Telling telling)
{
    auto changed = std::make_shared<LoadedLibrary>(*current_);
    if (!edit(changed->library))
        return {true, reply, {}};
    ++changes_made_;
    current_ = std::move(changed);
    unsaved_ = true;
    tell_failure_ |= telling == Telling::Failure;
    return {save(host), reply, {}};
}

bool LibraryService::save(HostServices& host)
{
    saves_->ask(current_);
    const int failures = failures_;
    auto outcome = std::make_shared<std::optional<LibrarySaves::Outcome>>();
    const Text folder = library_folder(host);
    asking_ = true;
    host.write_in_order([saves = saves_, folder, outcome] { *outcome = saves->save(folder); },
                        [this, alive = std::weak_ptr<int>(alive_), folder, outcome] {
                            if (!alive.expired())
                                saved(folder, *outcome);
                        });
    asking_ = false;
    return failures_ == failures;
}

void LibraryService::saved(const Text& folder, const std::optional<LibrarySaves::Outcome>& outcome)
{
    // Taken by an earlier save, whose outcome came before.
    if (!outcome)
        return;
    // Saved at once, the change's outcome tells it instead.
    const auto tell = [this](SaveNews news) {
        if (save_news_ && !asking_)
            save_news_(news);
    };
    if (!outcome->saved) {
        ++failures_;
        if (std::exchange(tell_failure_, false) || file_unreadable())
            tell(SaveNews::Failed);
        return;
    }
    // Changed again since: the save of that is to come.
    if (outcome->asked != current_)
        return;
    unsaved_ = false;
    tell_failure_ = false;
    const bool merged = outcome->library != current_;
    current_ = outcome->library;
    kept_as_read();
    cache_.keep(folder, current_);
    if (merged)
        tell(SaveNews::LibraryMerged);
}

void LibraryService::kept_as_read()
{
    saves_->read(current_);
}

ChangeOutcome LibraryService::keep(const Text& folder, bool saved,
                                   std::shared_ptr<LoadedLibrary> changed,
                                   std::optional<ReplyId> reply)
{
    if (saved)
        changed->state = LibraryFileState::Loaded;
    current_ = std::move(changed);
    unsaved_ = !saved;
    if (saved) {
        kept_as_read();
        cache_.keep(folder, current_);
    }
    return {saved, reply, {}};
}

Text LibraryService::not_saved_message(HostServices& host) const
{
    return file_unreadable() ? unreadable_library_message(library_folder(host))
                             : gbk(kNotSavedMessage);
}

} // namespace library
