#pragma once
// The seller's reply library: the built-in replies of the sales page in three
// groups named after their frames, which she may edit, hide and restore, and
// her own replies in her own groups or the built-in ones. Plain data and
// operations, no storage: library_store reads and writes it, the library
// window and the reply buttons sit on top of it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_services.hpp"
#include "library/reply_list.hpp"
#include "replies/reply_texts.hpp"

namespace library {

// Unique within one library for as long as the reply exists; not stored.
using ReplyId = std::uint32_t;

struct Reply {
    ReplyId id = 0;
    ControlName control; // the button of a built-in reply; empty for the seller's own
    TextAction action = TextAction::Reply;
    Text title;                  // a built-in reply carries its button's caption
    Text text;                   // shown, and copied unless the action copies `copied`
    Text copied;                 // NoticeThenCopy only: what goes to the clipboard
    bool hidden = false;         // built-ins only: left out of the library's list and search
    std::uint64_t last_used = 0; // 0: never; a larger stamp is more recent
    // Its texts came from a reply pack: not the seller's own edit until she
    // changes them.
    bool imported = false;

    bool builtin() const { return !control.empty(); }
};

using ReplyList = RunList<Reply>;

struct ReplyGroup {
    Text name;
    ControlName frame; // the frame of a built-in group; empty for the seller's own
    // In the seller's order; at first a built-in group's buttons in the page's
    // order.
    ReplyList replies;
    // The team whose pack the group shows; empty for the seller's own. A
    // team's group is listed, searched and used, never changed.
    Text team;

    bool builtin() const { return !frame.empty(); }
    bool read_only() const { return !team.empty(); }
};

// A group of a team's pack as plain data, for the library to show after the
// seller's own groups.
struct TeamReply {
    Text title;
    Text text;
};
struct TeamGroup {
    Text team; // the team's name
    Text name; // the group's name in the pack
    std::vector<TeamReply> replies;
};

enum class GroupNameProblem { None, Empty, Taken };

class ReplyLibrary {
public:
    // The three built-in groups with every built-in text, nothing else.
    ReplyLibrary();

    // The built-in groups first, in the page's order, then the seller's own.
    const std::vector<ReplyGroup>& groups() const { return groups_; }
    const Reply* find(ReplyId id) const;
    const Reply* find_builtin(std::string_view control) const;
    struct Place {
        std::size_t group;
        std::size_t index;
    };
    std::optional<Place> place_of(ReplyId id) const;
    // A built-in reply whose text (or clipboard text) is not the built-in one.
    bool edited(const Reply& reply) const;

    // Each returns false, changing nothing, when the reply is missing or the
    // change does not apply to it. A change of texts makes them the seller's.
    bool set_text(ReplyId id, Text text);
    bool set_copied(ReplyId id, Text copied); // NoticeThenCopy only
    bool set_title(ReplyId id, Text title);   // own replies only
    // The built-in texts again, and shown in the list again.
    bool restore_default(ReplyId id);
    bool set_hidden(ReplyId id, bool hidden); // built-ins only
    // Marks the texts as a pack's, after an import or when read back.
    void set_imported(ReplyId id, bool imported);
    // Stamps the reply as the most recently used one.
    void mark_used(ReplyId id);
    // Restores a stamp read back from the file.
    void set_last_used(ReplyId id, std::uint64_t stamp);

    // Own replies are added at the end of the group.
    std::optional<ReplyId> add_reply(std::size_t group, Text title, Text text);
    // Any reply, built-in or own, moved to position `index` of a group's list
    // (at its end at the latest).
    bool move_reply(ReplyId id, std::size_t group, std::size_t index);
    // The replies named (from whatever group) first in the group, in that
    // order, the group's other replies after them as they were: what moving
    // each to its position in turn does, in one pass. A missing reply, or one
    // named twice after the first time, is passed over.
    void arrange(std::size_t group, std::span<const ReplyId> order);

    // An own reply.
    bool remove_reply(ReplyId id);
    // A reply as it was, put at position `index` of the group (at its end at
    // the latest): an own reply added anew with its title, text and use
    // stamp; a built-in one moved there from wherever it is now, keeping its
    // texts, shown or hidden as given. Its id; none for a missing group.
    std::optional<ReplyId> put_back(std::size_t group, std::size_t index, const Reply& reply);

    // Group names are trimmed, one line, unique without regard to Latin case.
    GroupNameProblem check_group_name(const Text& name,
                                      std::optional<std::size_t> renamed = std::nullopt) const;
    std::optional<std::size_t> find_group(const Text& name) const;
    std::optional<std::size_t> add_group(const Text& name);
    // Made at position `index` of the groups, behind the built-in ones at the
    // earliest.
    std::optional<std::size_t> add_group_at(const Text& name, std::size_t index);
    bool rename_group(std::size_t group, const Text& name); // own groups only
    // An own group with all its own replies; built-in replies in it go back,
    // hidden, to the end of their own groups.
    bool remove_group(std::size_t group);

    // A team's group after every other group, named "【team】name", its
    // replies with ids of their own. Only the library shown beside the
    // seller's own gets one: the seller's library is never given any.
    void add_team_group(const TeamGroup& group);

private:
    Reply* find_mutable(ReplyId id);
    Reply take_reply(Place place);
    void insert_reply(std::size_t group, std::size_t index, Reply reply);
    std::size_t home_group(const Reply& builtin) const;
    // Where the replies of the group stand from `from` on, and of every
    // group after it when `later_groups`: after they moved.
    void note_places(std::size_t group, std::size_t from, bool later_groups = false);

    std::vector<ReplyGroup> groups_;
    // Where each reply stands, by id: a look-up never walks the library.
    std::vector<std::optional<Place>> places_;
    ReplyId next_id_ = 1;
    std::uint64_t last_stamp_ = 0;
};

// Whether the group holds its replies in the first order of a library: its
// own built-in replies, in the page's order, before any of the seller's own.
bool in_first_order(const ReplyGroup& group);

// A hash of the reply's title and text: what the lists and the search make
// of a reply is made again only when it changes.
std::size_t content_hash(const Reply& reply);

// A group name as the library keeps it: one line, blanks trimmed.
Text group_name(const Text& name);
// What the seller is told when a name cannot be used (GBK; empty for None).
Text group_name_message(GroupNameProblem problem);

} // namespace library
