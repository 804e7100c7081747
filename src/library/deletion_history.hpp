#pragma once
// The seller's last deletions in the library, to be undone latest first.
// What was deleted is kept by name (its group's name, a button, an own
// reply's texts), not by id, so it can be put back into the library as it is
// then, even after the file has been read afresh.
#include <cstddef>
#include <optional>
#include <vector>

#include "library/reply_library.hpp"

namespace library {

class DeletionHistory {
public:
    static constexpr std::size_t kKept = 20;

    // An own reply is removed, a built-in one hidden. False, with nothing
    // remembered, when the reply is missing.
    bool delete_reply(ReplyLibrary& library, ReplyId id);
    // An own group with its replies (see ReplyLibrary::remove_group).
    bool remove_group(ReplyLibrary& library, std::size_t group);

    bool can_undo() const { return !deletions_.empty(); }
    // Puts the last deletion back where it was: in a group of the same name,
    // made again at its old place when there is none. The reply put back (the
    // group's first one); none when there was nothing to undo or nothing in
    // the group.
    std::optional<ReplyId> undo(ReplyLibrary& library);

private:
    struct Deletion {
        Text group_name;
        std::size_t group = 0; // where the group was
        std::size_t index = 0; // where the reply was in it
        ReplyList replies;     // as they were: one reply, or the group's
        bool whole_group = false;
    };
    void remember(Deletion deletion);

    std::vector<Deletion> deletions_;
};

} // namespace library
