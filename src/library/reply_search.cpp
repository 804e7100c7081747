#include "library/reply_search.hpp"

#include <algorithm>
#include <optional>

#include "library/search_key.hpp"

namespace library {

namespace {

std::string search_key_of(const Reply& reply)
{
    return make_search_key(reply.title, reply.text);
}

} // namespace

ReplySearch::ReplySearch(const ReplyLibrary& library, const ReplySearch* earlier)
    : keys_(library, search_key_of, earlier ? &earlier->keys_ : nullptr)
{
}

std::vector<ReplyId> ReplySearch::filter(const Text& query) const
{
    const std::vector<std::string> words = query_words(query);
    struct Match {
        std::size_t rank; // the sum of its words' ranks
        std::uint64_t last_used;
        ReplyId id;
    };
    std::vector<Match> matches;
    keys_.each([&](const Reply& reply, const std::string& key) {
        if (reply.hidden)
            return;
        if (const std::optional<std::size_t> rank = search_rank(key, words))
            matches.push_back({*rank, reply.last_used, reply.id});
    });
    if (!words.empty())
        std::stable_sort(matches.begin(), matches.end(), [](const Match& a, const Match& b) {
            return a.rank != b.rank ? a.rank < b.rank : a.last_used > b.last_used;
        });
    std::vector<ReplyId> ids;
    ids.reserve(matches.size());
    for (const Match& match : matches)
        ids.push_back(match.id);
    return ids;
}

} // namespace library
