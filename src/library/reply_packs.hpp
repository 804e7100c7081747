#pragma once
// Reply packs: chosen groups written to a file of the library's format, for
// another seller or another computer, and read back in two steps: a plan of
// what the pack would add and replace (and which of the replaced replies the
// seller has edited), then, once she has agreed, the change itself. A pack
// that cannot be read whole imports nothing and says why.
//
// A pack begins and ends with a comment line of its own, so that a pack cut
// short (a download or copy that broke off) is told from a whole one. Packs
// of earlier versions have neither line; they were always written with a
// line break at their end, so one that ends inside a line is cut.
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "host/text.hpp"
#include "library/library_file.hpp"
#include "library/reply_library.hpp"

namespace library {

// Edited built-ins and own replies of the groups, in the library's order;
// hidden built-ins and use stamps stay with the library. False when the file
// cannot be written, and then it is as it was.
bool export_pack(const Text& path, const ReplyLibrary& library,
                 std::span<const std::size_t> groups);

enum class PackProblem {
    None,
    Unreadable, // missing, not a regular file, or not readable
    TooLarge,   // beyond what a stored file may hold
    Empty,      // no group in it
    Binary,     // bytes no text has, or not GBK
    Damaged,    // a line that is not understood
    Cut,        // it ends before its last line
};

struct PackReading {
    StoredFile contents;
    PackProblem problem = PackProblem::None;
    std::size_t line = 0; // Damaged: the first line not understood; Cut: its last line
};

PackReading read_pack(const Text& path);

// The same checks for a pack's bytes that did not come from a file.
PackReading read_pack_data(std::string_view data);

// What the seller is told (GBK).
Text pack_problem_message(const PackReading& reading);

struct PlannedAddition {
    Text group;
    Text title;
    Text text;
};

struct PlannedReplacement {
    ReplyId target;
    std::optional<Text> text;
    std::optional<Text> copied;
    // The replaced text is the seller's: an edited built-in or her own reply,
    // unless its texts came from an earlier import.
    bool seller_edited = false;
};

struct ImportPlan {
    std::vector<Text> new_groups;
    std::vector<PlannedAddition> additions;
    std::vector<PlannedReplacement> replacements;
    std::size_t unchanged = 0; // replies the library already holds as they are

    bool replaces_edited() const;
};

// Built-ins are matched by button, own replies by group name and title (the
// first reply of that title in the group).
ImportPlan plan_import(const ReplyLibrary& library, const StoredFile& pack);

// Carries the plan out; replacements of replies the seller edited only when
// replace_edited. What it adds or replaces is marked as imported.
void apply_import(ReplyLibrary& library, const ImportPlan& plan, bool replace_edited);

} // namespace library
