#pragma once
// Finding replies by typing. A reply's search key holds its title and text
// folded (Latin letters in one case, full-width letters and digits as
// half-width ones) and, after them, their initials: each Chinese character as
// the first letter of its pinyin, Latin letters and digits as they are. So
// "VAD", "vad" and "ｖａｄ" find "vad祛痘套装", and "jf" finds "减肥".
// The key is worked out once per change of the reply; a search only scans.
#include <string>
#include <vector>

#include "host/text.hpp"
#include "library/reply_library.hpp"

namespace library {

std::string make_search_key(const Text& title, const Text& text);

// The replies shown in the library (hidden built-ins left out) whose title or
// text holds every blank-separated word of the query, either as typed or as
// initials. The best matches come first: a word found in the title before one
// found only in the text, at the start of a word before inside one, as typed
// before as initials of the same place; among equal matches the most recently
// used first, the rest in the library's order. An empty query gives every
// shown reply in the library's order, as the seller arranged it.
std::vector<ReplyId> filter_replies(const ReplyLibrary& library, const Text& query);

} // namespace library
