#pragma once
// What a reply library holds, as plain values that tests compare and print.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "host/charset.hpp"
#include "library/reply_library.hpp"

namespace library_test {

struct ReplyContents {
    std::string control;
    Text title;
    Text text;
    Text copied;
    bool hidden;
    std::uint64_t last_used;

    bool operator==(const ReplyContents&) const = default;
};

struct GroupContents {
    Text name;
    std::vector<ReplyContents> replies;

    bool operator==(const GroupContents&) const = default;
};

inline void PrintTo(const ReplyContents& r, std::ostream* os)
{
    *os << "{" << r.control << " " << to_desktop(r.title) << ": " << to_desktop(r.text) << " | "
        << to_desktop(r.copied) << (r.hidden ? " hidden" : "") << " used " << r.last_used << "}";
}

inline void PrintTo(const GroupContents& g, std::ostream* os)
{
    *os << "[" << to_desktop(g.name) << "] " << ::testing::PrintToString(g.replies);
}

enum class Detail {
    Everything,
    Texts, // without what stays with one library: hidden built-ins, use stamps
};

inline std::vector<GroupContents> contents(const library::ReplyLibrary& library,
                                           Detail detail = Detail::Everything)
{
    const bool everything = detail == Detail::Everything;
    std::vector<GroupContents> groups;
    for (const library::ReplyGroup& group : library.groups()) {
        GroupContents& g = groups.emplace_back(GroupContents{group.name, {}});
        for (const library::Reply& r : group.replies)
            g.replies.push_back({std::string(r.control), r.title, r.text, r.copied,
                                 everything && r.hidden, everything ? r.last_used : 0});
    }
    return groups;
}

// What differs from the built-in library, in one line of UTF-8: each group
// with an edited or hidden built-in or an own reply, as
// "[group] 按钮9=edited text 按钮10(hidden) title:text".
inline std::string summary(const library::ReplyLibrary& library)
{
    std::string out;
    for (const library::ReplyGroup& group : library.groups()) {
        std::string items;
        for (const library::Reply& r : group.replies) {
            if (!r.builtin())
                items += " " + to_desktop(r.title) + ":" + to_desktop(r.text);
            if (library.edited(r))
                items += " " + std::string(r.control) + "=" + to_desktop(r.text);
            if (r.hidden)
                items += " " + std::string(r.control) + "(hidden)";
        }
        if (!group.builtin() || !items.empty())
            out += (out.empty() ? "[" : " [") + to_desktop(group.name) + "]" + items;
    }
    return out;
}

} // namespace library_test
