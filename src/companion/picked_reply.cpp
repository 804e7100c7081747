#include "companion/picked_reply.hpp"

#include <algorithm>
#include <string_view>
#include <unordered_set>

namespace companion {

std::vector<library::ReplyId> picker_matches(const library::ReplyLibrary& library,
                                             const library::ReplySearch& search, const Text& query)
{
    // The few replies that copy nothing, gathered first: looking each match
    // up in the library would walk it once per match, which a library of
    // thousands of replies feels at every keystroke.
    std::unordered_set<library::ReplyId> copy_nothing;
    for (const library::ReplyGroup& group : library.groups())
        for (const library::Reply& reply : group.replies)
            if (reply.action == TextAction::Notice)
                copy_nothing.insert(reply.id);
    std::vector<library::ReplyId> found = search.filter(query);
    std::erase_if(found, [&](library::ReplyId id) { return copy_nothing.contains(id); });
    return found;
}

Text picker_row(const library::Reply& reply)
{
    const std::string_view text =
        reply.action == TextAction::NoticeThenCopy ? reply.copied : reply.text;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find("\r\n", start), text.size());
        const std::string_view line = text.substr(start, end - start);
        if (std::ranges::any_of(line, [](char c) { return c != ' ' && c != '\t'; }))
            return Text(line);
        start = end + 2;
    }
    return {};
}

} // namespace companion
