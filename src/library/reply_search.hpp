#pragma once
// Finding replies by typing, through their search keys (search_key.hpp).
// The keys are worked out when the search is made, each reply's once for as
// long as its title and text stay as they are (see made_texts.hpp); a search
// only scans.
#include <cstddef>
#include <vector>

#include "host/text.hpp"
#include "library/made_texts.hpp"
#include "library/reply_library.hpp"

namespace library {

class ReplySearch {
public:
    // The keys of the library's shown replies (hidden built-ins left out);
    // a reply whose title and text are as `earlier` had them keeps its key.
    explicit ReplySearch(const ReplyLibrary& library, const ReplySearch* earlier = nullptr);

    // The shown replies whose title or text holds every blank-separated word
    // of the query, either as typed or as initials. The best matches come
    // first: a word found in the title before one found only in the text, at
    // the start of a word before inside one, as typed before as initials of
    // the same place; among equal matches the most recently used first, the
    // rest in the library's order. An empty query gives every shown reply in
    // the library's order, as the seller arranged it.
    std::vector<ReplyId> filter(const Text& query) const;

private:
    MadeTexts keys_;
};

} // namespace library
