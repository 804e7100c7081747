#include "library/library_service.hpp"

#include <algorithm>
#include <string>

#include "host/charset.hpp"
#include "library/library_store.hpp"
#include "library/library_window_texts.hpp"
#include "library/placeholders.hpp"
#include "library/use_reply.hpp"
#include "settings/settings.hpp"

namespace library {

namespace {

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

} // namespace

LibraryService::LibraryService(std::chrono::nanoseconds settle_time)
    : cache_(settle_time), current_(std::make_shared<const LoadedLibrary>()), read_(current_)
{
}

const ReplyLibrary& LibraryService::refresh(HostServices& host)
{
    if (!unsaved_) {
        current_ = cache_.load(library_folder(host));
        read_ = current_;
    }
    return library();
}

std::shared_ptr<const LibraryIndex> LibraryService::index()
{
    if (!index_ || index_->source() != current_.get())
        index_ = std::make_shared<const LibraryIndex>(current_, index_.get());
    return index_;
}

void LibraryService::press_button(HostServices& host, ControlName button)
{
    if (const Reply* reply = refresh(host).find_builtin(button))
        use_reply(host, *reply, local_today());
}

ChangeOutcome LibraryService::use(HostServices& host, ReplyId id)
{
    const Reply* reply = library().find(id);
    if (!reply)
        return {};
    use_reply(host, *reply, local_today());
    return change(
        host,
        [id](ReplyLibrary& library) {
            library.mark_used(id);
            return true;
        },
        id);
}

ChangeOutcome LibraryService::edit(HostServices& host, ReplyId id, const ReplyEdit& edit)
{
    return change(
        host,
        [&](ReplyLibrary& library) {
            const bool found = library.find(id) != nullptr;
            library.set_title(id, edit.title);
            library.set_text(id, edit.text);
            library.set_copied(id, edit.copied);
            return found;
        },
        id);
}

ChangeOutcome LibraryService::restore(HostServices& host, ReplyId id)
{
    return change(
        host, [id](ReplyLibrary& library) { return library.restore_default(id); }, id);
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
    return outcome;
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

bool LibraryService::export_pack(const Text& path, std::span<const std::size_t> groups) const
{
    return library::export_pack(path, library(), groups);
}

ImportProposal LibraryService::propose_import(const Text& path) const
{
    const PackReading reading = read_pack(path);
    if (reading.problem != PackProblem::None)
        return {pack_problem_message(reading), {}, {}, {}};
    ImportProposal proposal;
    proposal.plan = plan_import(library(), reading.contents);
    if (proposal.plan.additions.empty() && proposal.plan.replacements.empty()) {
        proposal.refusal = gbk(kImportNothingMessage);
        return proposal;
    }
    proposal.question = import_question(proposal.plan);
    proposal.edited_question = edited_question(proposal.plan);
    return proposal;
}

ChangeOutcome LibraryService::import(HostServices& host, const ImportPlan& plan,
                                     bool replace_edited)
{
    return change(host, [&](ReplyLibrary& library) {
        apply_import(library, plan, replace_edited);
        return true;
    });
}

bool LibraryService::close_after_use(HostServices& host) const
{
    return host.ini_read(SettingsPath(host), gbk(kLibrarySettingsSection),
                         gbk(kCloseAfterUseKey)) == kSettingOn;
}

void LibraryService::set_close_after_use(HostServices& host, bool close) const
{
    host.ini_write(SettingsPath(host), gbk(kLibrarySettingsSection), gbk(kCloseAfterUseKey),
                   Text(close ? kSettingOn : kSettingOff));
}

ChangeOutcome LibraryService::change(HostServices& host,
                                     const std::function<bool(ReplyLibrary&)>& edit,
                                     std::optional<ReplyId> reply)
{
    auto changed = std::make_shared<LoadedLibrary>(*current_);
    if (!edit(changed->library))
        return {true, reply};
    const Text folder = library_folder(host);
    const bool saved = save_library_changes(folder, read_->library, changed->library);
    if (saved)
        changed->state = LibraryFileState::Loaded;
    current_ = changed;
    unsaved_ = !saved;
    if (saved) {
        read_ = current_;
        cache_.keep(folder, current_);
    }
    return {saved, reply};
}

} // namespace library
