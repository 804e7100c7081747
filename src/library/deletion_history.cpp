#include "library/deletion_history.hpp"

#include <utility>

namespace library {

void DeletionHistory::remember(Deletion deletion)
{
    if (deletions_.size() == kKept)
        deletions_.erase(deletions_.begin());
    deletions_.push_back(std::move(deletion));
}

bool DeletionHistory::delete_reply(ReplyLibrary& library, ReplyId id)
{
    const std::optional<ReplyLibrary::Place> place = library.place_of(id);
    if (!place)
        return false;
    const ReplyGroup& group = library.groups()[place->group];
    Deletion deletion{group.name, place->group, place->index, {}, false};
    deletion.replies.push_back(group.replies[place->index]);
    const bool deleted = deletion.replies.front().builtin() ? library.set_hidden(id, true)
                                                            : library.remove_reply(id);
    if (deleted)
        remember(std::move(deletion));
    return deleted;
}

bool DeletionHistory::remove_group(ReplyLibrary& library, std::size_t group)
{
    if (group >= library.groups().size())
        return false;
    const ReplyGroup& removed = library.groups()[group];
    Deletion deletion{removed.name, group, 0, removed.replies, true};
    if (!library.remove_group(group))
        return false;
    remember(std::move(deletion));
    return true;
}

std::optional<ReplyId> DeletionHistory::undo(ReplyLibrary& library)
{
    if (deletions_.empty())
        return std::nullopt;
    const Deletion deletion = std::move(deletions_.back());
    deletions_.pop_back();
    std::optional<std::size_t> group = library.find_group(deletion.group_name);
    // Into a group that has been made again since, the group's replies go
    // after its own.
    std::size_t index =
        deletion.whole_group && group ? library.groups()[*group].replies.size() : deletion.index;
    if (!group)
        group = library.add_group_at(deletion.group_name, deletion.group);
    if (!group)
        return std::nullopt;
    std::optional<ReplyId> first;
    for (const Reply& reply : deletion.replies) {
        const std::optional<ReplyId> id = library.put_back(*group, index++, reply);
        first = first ? first : id;
    }
    return first;
}

} // namespace library
