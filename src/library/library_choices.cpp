#include "library/library_choices.hpp"

#include <algorithm>
#include <numeric>
#include <string>

#include "host/charset.hpp"
#include "library/library_window_texts.hpp"

namespace library {

std::vector<std::size_t> groups_meant(const ReplyLibrary& library,
                                      std::span<const std::size_t> picked, bool all_picked)
{
    const std::size_t count = library.groups().size();
    std::vector<std::size_t> meant;
    for (std::size_t group : picked)
        if (group < count)
            meant.push_back(group);
    std::sort(meant.begin(), meant.end());
    meant.erase(std::unique(meant.begin(), meant.end()), meant.end());
    if (all_picked || meant.empty()) {
        meant.resize(count);
        std::iota(meant.begin(), meant.end(), std::size_t{0});
    }
    return meant;
}

std::optional<std::size_t> group_for_new_reply(std::span<const std::size_t> meant)
{
    if (meant.empty())
        return std::nullopt;
    return meant.front();
}

std::optional<std::size_t> own_group_meant(const ReplyLibrary& library,
                                           std::span<const std::size_t> meant)
{
    if (meant.size() != 1 || meant.front() >= library.groups().size() ||
        library.groups()[meant.front()].builtin() || library.groups()[meant.front()].read_only())
        return std::nullopt;
    return meant.front();
}

std::vector<std::size_t> groups_to_move_to(const ReplyLibrary& library, ReplyId id)
{
    const std::optional<ReplyLibrary::Place> place = library.place_of(id);
    std::vector<std::size_t> groups;
    if (!place || library.groups()[place->group].read_only())
        return groups;
    for (std::size_t group = 0; group < library.groups().size(); ++group)
        if (group != place->group && !library.groups()[group].read_only())
            groups.push_back(group);
    return groups;
}

namespace {

bool in_team_group(const ReplyLibrary& library, ReplyId id)
{
    const std::optional<ReplyLibrary::Place> place = library.place_of(id);
    return place && library.groups()[place->group].read_only();
}

} // namespace

Offered offered(const ReplyLibrary& library, std::optional<ReplyId> current,
                std::span<const ReplyId> chosen, std::span<const std::size_t> meant)
{
    const std::optional<std::size_t> new_group = group_for_new_reply(meant);
    const auto team_group = [&](std::size_t group) {
        return group < library.groups().size() && library.groups()[group].read_only();
    };
    Offered offer;
    offer.change_reply = !current || !in_team_group(library, *current);
    offer.add_reply = !new_group || !team_group(*new_group);
    offer.change_group = !(meant.size() == 1 && team_group(meant.front()));
    offer.copy_to_own = std::any_of(chosen.begin(), chosen.end(),
                                    [&](ReplyId id) { return in_team_group(library, id); });
    return offer;
}

Text used_note(const Reply& reply)
{
    return reply.action == TextAction::Notice ? Text() : gbk(kCopiedNote);
}

Text exported_note(std::size_t replies)
{
    return gbk(std::string(kExportedNote) + std::to_string(replies) + std::string(kRepliesNoteEnd));
}

} // namespace library
