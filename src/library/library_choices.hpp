#pragma once
// What the seller's choice in the library window stands for: the groups a
// selection means, where a new or moved reply may go, which group may be
// renamed or deleted, and the notes after a use or an export. Decided here,
// so that the window only shows and asks.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "library/reply_library.hpp"

namespace library {

// The groups picked in the window's list (in the library's order), or every
// group when none or 全部话术 is picked.
std::vector<std::size_t> groups_meant(const ReplyLibrary& library,
                                      std::span<const std::size_t> picked, bool all_picked);

// The group a new reply goes into: the first of those meant; none when there
// is none.
std::optional<std::size_t> group_for_new_reply(std::span<const std::size_t> meant);

// The one group meant when it is the seller's own, the only kind that may be
// renamed or deleted; none for several groups, a built-in or a team's one.
std::optional<std::size_t> own_group_meant(const ReplyLibrary& library,
                                           std::span<const std::size_t> meant);

// The groups a reply may be moved to: every group but its own and the
// teams', in order; none for a team's reply.
std::vector<std::size_t> groups_to_move_to(const ReplyLibrary& library, ReplyId id);

// What the window offers for the reply and the groups chosen: a team's reply
// or group is used and copied into the seller's own, never changed. (Nothing
// chosen is offered as before: the buttons then do nothing.)
struct Offered {
    bool change_reply = false; // edit, delete, move
    bool add_reply = false;    // to group_for_new_reply
    bool change_group = false; // rename, delete
    bool copy_to_own = false;  // 复制到我的话术: a team's reply is among the chosen
};
Offered offered(const ReplyLibrary& library, std::optional<ReplyId> current,
                std::span<const ReplyId> chosen, std::span<const std::size_t> meant);

// The status line's note after the reply was used: "已复制" when it reached
// the clipboard, nothing for a notice that is only shown (GBK).
Text used_note(const Reply& reply);

// The status line's note after an export: "已导出 N 条" (GBK).
Text exported_note(std::size_t replies);

} // namespace library
