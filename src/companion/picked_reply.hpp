#pragma once
// What the picker offers: the library's search, less the replies whose
// button only shows a word to the seller and copies nothing, since the
// picker's whole use is to put a reply into the chat.
#include <vector>

#include "host/text.hpp"
#include "library/reply_library.hpp"
#include "library/reply_search.hpp"

namespace companion {

// The library's search (text, any case, pinyin initials, last used first),
// without the replies that copy nothing. The search is the library's (the
// library service keeps one in its index).
std::vector<library::ReplyId> picker_matches(const library::ReplyLibrary& library,
                                             const library::ReplySearch& search, const Text& query);

// The row the picker shows for a reply: the first line of what it copies
// that holds more than blanks.
Text picker_row(const library::Reply& reply);

} // namespace companion
