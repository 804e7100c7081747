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
        library.groups()[meant.front()].builtin())
        return std::nullopt;
    return meant.front();
}

std::vector<std::size_t> groups_to_move_to(const ReplyLibrary& library, ReplyId id)
{
    const std::optional<ReplyLibrary::Place> place = library.place_of(id);
    std::vector<std::size_t> groups;
    if (!place)
        return groups;
    for (std::size_t group = 0; group < library.groups().size(); ++group)
        if (group != place->group)
            groups.push_back(group);
    return groups;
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
