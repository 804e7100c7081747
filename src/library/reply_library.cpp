#include "library/reply_library.hpp"

#include <algorithm>
#include <map>
#include <utility>

#include "host/charset.hpp"
#include "host/text_functions.hpp"
#include "library/library_texts.hpp"
#include "window/control_table.hpp"

namespace library {

namespace {

struct BuiltinTexts {
    Text text;
    Text copied;
};

// The built-in texts in GBK, converted once.
const BuiltinTexts& builtin_texts(std::string_view control)
{
    static const std::map<std::string_view, BuiltinTexts> texts = [] {
        std::map<std::string_view, BuiltinTexts> all;
        for (std::span<const ReplyEntry> set : reply_sets())
            for (const ReplyEntry& entry : set)
                all.emplace(entry.control, BuiltinTexts{gbk(entry.text), gbk(entry.copied)});
        return all;
    }();
    return texts.at(control);
}

Text caption_of(std::string_view control)
{
    const window::ControlEntry* entry = window::find_control(control);
    return entry ? gbk(entry->caption) : Text();
}

bool same_name(const Text& a, const Text& b)
{
    return a.size() == b.size() && find_text(a, b, 1, true) == 1;
}

struct PagePlace {
    ControlName frame; // of the built-in group the button's reply belongs to
    std::size_t index = 0;
};

PagePlace page_place(std::string_view control)
{
    const auto sets = reply_sets();
    for (std::size_t s = 0; s < sets.size(); ++s)
        for (std::size_t i = 0; i < sets[s].size(); ++i)
            if (sets[s][i].control == control)
                return {kBuiltinFrames[s], i};
    return {};
}

std::ptrdiff_t offset(std::size_t index)
{
    return static_cast<std::ptrdiff_t>(index);
}

// Built-in replies are numbered first, in the page's order, and keep their
// ids: a button's reply is found by its id.
ReplyId builtin_id(std::string_view control)
{
    static const std::map<std::string_view, ReplyId> ids = [] {
        std::map<std::string_view, ReplyId> all;
        ReplyId id = 1;
        for (std::span<const ReplyEntry> set : reply_sets())
            for (const ReplyEntry& entry : set)
                all.emplace(entry.control, id++);
        return all;
    }();
    const auto found = ids.find(control);
    return found == ids.end() ? 0 : found->second;
}

} // namespace

bool in_first_order(const ReplyGroup& group)
{
    std::size_t next_on_page = 0;
    bool own_seen = false;
    for (const Reply& reply : group.replies) {
        if (!reply.builtin()) {
            own_seen = true;
            continue;
        }
        const PagePlace place = page_place(reply.control);
        if (own_seen || place.frame != group.frame || place.index < next_on_page)
            return false;
        next_on_page = place.index + 1;
    }
    return true;
}

std::size_t content_hash(const Reply& reply)
{
    const std::hash<std::string_view> hash;
    const std::size_t title = hash(reply.title);
    // Mixed as boost's hash_combine does, so that title and text do not swap.
    return title ^ (hash(reply.text) + 0x9e3779b97f4a7c15ULL + (title << 6) + (title >> 2));
}

Text group_name(const Text& name)
{
    // A line break (CR LF, or a lone CR or LF) and a tab become one blank.
    Text one_line;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (c == '\r' && i + 1 < name.size() && name[i + 1] == '\n')
            continue;
        one_line += (c == '\r' || c == '\n' || c == '\t') ? ' ' : c;
    }
    return trim_both(one_line);
}

Text group_name_message(GroupNameProblem problem)
{
    switch (problem) {
    case GroupNameProblem::None: break;
    case GroupNameProblem::Empty: return gbk(kGroupNameEmptyMessage);
    case GroupNameProblem::Taken: return gbk(kGroupNameTakenMessage);
    }
    return Text();
}

ReplyLibrary::ReplyLibrary()
{
    const auto sets = reply_sets();
    for (std::size_t s = 0; s < sets.size(); ++s) {
        ReplyGroup group{caption_of(kBuiltinFrames[s]), kBuiltinFrames[s], {}, {}};
        for (const ReplyEntry& entry : sets[s]) {
            const BuiltinTexts& texts = builtin_texts(entry.control);
            Reply reply;
            reply.id = next_id_++;
            reply.control = entry.control;
            reply.action = entry.action;
            reply.title = caption_of(entry.control);
            reply.text = texts.text;
            reply.copied = texts.copied;
            group.replies.push_back(std::move(reply));
        }
        groups_.push_back(std::move(group));
    }
    note_places(0, 0, true);
}

void ReplyLibrary::note_places(std::size_t group, std::size_t from, bool later_groups)
{
    places_.resize(next_id_);
    const std::size_t end = later_groups ? groups_.size() : std::min(group + 1, groups_.size());
    for (std::size_t g = group; g < end; ++g) {
        std::size_t i = 0;
        for (const Reply& reply : groups_[g].replies) {
            if (g != group || i >= from)
                places_[reply.id] = Place{g, i};
            ++i;
        }
    }
}

const Reply* ReplyLibrary::find(ReplyId id) const
{
    const std::optional<Place> place = place_of(id);
    return place ? &groups_[place->group].replies[place->index] : nullptr;
}

Reply* ReplyLibrary::find_mutable(ReplyId id)
{
    const std::optional<Place> place = place_of(id);
    return place ? &groups_[place->group].replies.mutable_at(place->index) : nullptr;
}

const Reply* ReplyLibrary::find_builtin(std::string_view control) const
{
    const ReplyId id = builtin_id(control);
    return id == 0 ? nullptr : find(id);
}

std::optional<ReplyLibrary::Place> ReplyLibrary::place_of(ReplyId id) const
{
    return id < places_.size() ? places_[id] : std::nullopt;
}

bool ReplyLibrary::edited(const Reply& reply) const
{
    if (!reply.builtin())
        return false;
    const BuiltinTexts& texts = builtin_texts(reply.control);
    return reply.text != texts.text || reply.copied != texts.copied;
}

bool ReplyLibrary::set_text(ReplyId id, Text text)
{
    Reply* reply = find_mutable(id);
    if (!reply)
        return false;
    reply->text = std::move(text);
    reply->imported = false;
    return true;
}

bool ReplyLibrary::set_copied(ReplyId id, Text copied)
{
    Reply* reply = find_mutable(id);
    if (!reply || reply->action != TextAction::NoticeThenCopy)
        return false;
    reply->copied = std::move(copied);
    reply->imported = false;
    return true;
}

bool ReplyLibrary::set_title(ReplyId id, Text title)
{
    Reply* reply = find_mutable(id);
    if (!reply || reply->builtin())
        return false;
    reply->title = std::move(title);
    reply->imported = false;
    return true;
}

bool ReplyLibrary::restore_default(ReplyId id)
{
    Reply* reply = find_mutable(id);
    if (!reply || !reply->builtin())
        return false;
    const BuiltinTexts& texts = builtin_texts(reply->control);
    reply->text = texts.text;
    reply->copied = texts.copied;
    reply->hidden = false;
    reply->imported = false;
    return true;
}

bool ReplyLibrary::set_hidden(ReplyId id, bool hidden)
{
    Reply* reply = find_mutable(id);
    if (!reply || !reply->builtin())
        return false;
    reply->hidden = hidden;
    return true;
}

void ReplyLibrary::set_imported(ReplyId id, bool imported)
{
    if (Reply* reply = find_mutable(id))
        reply->imported = imported;
}

void ReplyLibrary::mark_used(ReplyId id)
{
    if (Reply* reply = find_mutable(id))
        reply->last_used = ++last_stamp_;
}

void ReplyLibrary::set_last_used(ReplyId id, std::uint64_t stamp)
{
    if (Reply* reply = find_mutable(id)) {
        reply->last_used = stamp;
        last_stamp_ = std::max(last_stamp_, stamp);
    }
}

std::optional<ReplyId> ReplyLibrary::add_reply(std::size_t group, Text title, Text text)
{
    if (group >= groups_.size())
        return std::nullopt;
    Reply reply;
    reply.id = next_id_++;
    reply.title = std::move(title);
    reply.text = std::move(text);
    groups_[group].replies.push_back(std::move(reply));
    note_places(group, groups_[group].replies.size() - 1);
    return groups_[group].replies.back().id;
}

Reply ReplyLibrary::take_reply(Place place)
{
    Reply reply = groups_[place.group].replies.take(place.index);
    places_[reply.id].reset();
    note_places(place.group, place.index);
    return reply;
}

void ReplyLibrary::insert_reply(std::size_t group, std::size_t index, Reply reply)
{
    ReplyList& replies = groups_[group].replies;
    index = std::min(index, replies.size());
    replies.insert(index, std::move(reply));
    note_places(group, index);
}

std::size_t ReplyLibrary::home_group(const Reply& builtin) const
{
    const ControlName frame = page_place(builtin.control).frame;
    const auto home = std::find_if(groups_.begin(), groups_.end(),
                                   [&](const ReplyGroup& group) { return group.frame == frame; });
    return static_cast<std::size_t>(home - groups_.begin());
}

bool ReplyLibrary::move_reply(ReplyId id, std::size_t group, std::size_t index)
{
    const std::optional<Place> place = place_of(id);
    if (!place || group >= groups_.size())
        return false;
    insert_reply(group, index, take_reply(*place));
    return true;
}

void ReplyLibrary::arrange(std::size_t group, std::span<const ReplyId> order)
{
    if (group >= groups_.size())
        return;
    // Each named reply once, in order, and the groups they come from.
    std::vector<std::size_t> slot(places_.size(), order.size());
    std::vector<bool> touched(groups_.size(), false);
    touched[group] = true;
    std::size_t named = 0;
    for (const ReplyId id : order) {
        if (id < places_.size() && places_[id] && slot[id] == order.size()) {
            slot[id] = named++;
            touched[places_[id]->group] = true;
        }
    }
    const auto is_named = [&slot, &order](const Reply& reply) {
        return slot[reply.id] != order.size();
    };
    // Copied, not moved: the replies' runs may be shared with other copies
    // of the library.
    std::vector<Reply> first(named);
    for (std::size_t g = 0; g < groups_.size(); ++g) {
        if (!touched[g] || g == group)
            continue;
        ReplyList kept;
        for (const Reply& reply : groups_[g].replies)
            if (is_named(reply))
                first[slot[reply.id]] = reply;
            else
                kept.push_back(reply);
        groups_[g].replies = std::move(kept);
    }
    ReplyList arranged;
    for (const Reply& reply : groups_[group].replies)
        if (is_named(reply))
            first[slot[reply.id]] = reply;
    for (Reply& reply : first)
        arranged.push_back(std::move(reply));
    for (const Reply& reply : groups_[group].replies)
        if (!is_named(reply))
            arranged.push_back(reply);
    groups_[group].replies = std::move(arranged);
    for (std::size_t g = 0; g < groups_.size(); ++g)
        if (touched[g])
            note_places(g, 0);
}

bool ReplyLibrary::remove_reply(ReplyId id)
{
    const std::optional<Place> place = place_of(id);
    if (!place || groups_[place->group].replies[place->index].builtin())
        return false;
    take_reply(*place);
    return true;
}

std::optional<ReplyId> ReplyLibrary::put_back(std::size_t group, std::size_t index,
                                              const Reply& reply)
{
    if (group >= groups_.size())
        return std::nullopt;
    if (!reply.builtin()) {
        const std::optional<ReplyId> id = add_reply(group, reply.title, reply.text);
        set_last_used(*id, reply.last_used);
        move_reply(*id, group, index);
        return id;
    }
    const Reply* now = find_builtin(reply.control);
    if (!now)
        return std::nullopt;
    const ReplyId id = now->id;
    set_hidden(id, reply.hidden);
    move_reply(id, group, index);
    return id;
}

GroupNameProblem ReplyLibrary::check_group_name(const Text& name,
                                                std::optional<std::size_t> renamed) const
{
    const Text cleaned = group_name(name);
    if (cleaned.empty())
        return GroupNameProblem::Empty;
    const std::optional<std::size_t> existing = find_group(cleaned);
    if (existing && existing != renamed)
        return GroupNameProblem::Taken;
    return GroupNameProblem::None;
}

std::optional<std::size_t> ReplyLibrary::find_group(const Text& name) const
{
    const Text cleaned = group_name(name);
    for (std::size_t g = 0; g < groups_.size(); ++g)
        if (same_name(groups_[g].name, cleaned))
            return g;
    return std::nullopt;
}

std::optional<std::size_t> ReplyLibrary::add_group(const Text& name)
{
    return add_group_at(name, groups_.size());
}

std::optional<std::size_t> ReplyLibrary::add_group_at(const Text& name, std::size_t index)
{
    if (check_group_name(name) != GroupNameProblem::None)
        return std::nullopt;
    index = std::clamp(index, kBuiltinFrames.size(), groups_.size());
    groups_.insert(groups_.begin() + offset(index), ReplyGroup{group_name(name), {}, {}, {}});
    note_places(index, 0, true);
    return index;
}

void ReplyLibrary::add_team_group(const TeamGroup& team)
{
    ReplyGroup group{
        gbk(kTeamGroupStart) + team.team + gbk(kTeamGroupEnd) + team.name, {}, {}, team.team};
    for (const TeamReply& team_reply : team.replies) {
        Reply reply;
        reply.id = next_id_++;
        reply.title = team_reply.title;
        reply.text = team_reply.text;
        group.replies.push_back(std::move(reply));
    }
    groups_.push_back(std::move(group));
    note_places(groups_.size() - 1, 0);
}

bool ReplyLibrary::rename_group(std::size_t group, const Text& name)
{
    if (group >= groups_.size() || groups_[group].builtin() ||
        check_group_name(name, group) != GroupNameProblem::None)
        return false;
    groups_[group].name = group_name(name);
    return true;
}

bool ReplyLibrary::remove_group(std::size_t group)
{
    if (group >= groups_.size() || groups_[group].builtin())
        return false;
    ReplyGroup removed = std::move(groups_[group]);
    groups_.erase(groups_.begin() + offset(group));
    for (const Reply& reply : removed.replies)
        places_[reply.id].reset();
    if (group < groups_.size())
        note_places(group, 0, true);
    for (const Reply& reply : removed.replies) {
        if (!reply.builtin())
            continue;
        Reply back = reply;
        back.hidden = true;
        const std::size_t home = home_group(back);
        insert_reply(home, groups_[home].replies.size(), std::move(back));
    }
    return true;
}

} // namespace library
