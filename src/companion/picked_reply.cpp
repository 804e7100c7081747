#include "companion/picked_reply.hpp"

#include <algorithm>
#include <string_view>

namespace companion {

std::vector<library::ReplyId> picker_matches(const library::ReplyLibrary& library,
                                             const library::ReplySearch& search, const Text& query)
{
    std::vector<library::ReplyId> found = search.filter(query);
    std::erase_if(found, [&library](library::ReplyId id) {
        const library::Reply* reply = library.find(id);
        return !reply || reply->action == TextAction::Notice;
    });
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
