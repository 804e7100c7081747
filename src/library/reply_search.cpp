#include "library/reply_search.hpp"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "library/search_key.hpp"

namespace library {

ReplySearch::ReplySearch(const ReplyLibrary& library, const ReplySearch* earlier)
{
    std::unordered_map<ReplyId, const Entry*> before;
    if (earlier)
        for (const Entry& entry : earlier->entries_)
            before.emplace(entry.id, &entry);
    for (const ReplyGroup& group : library.groups()) {
        for (const Reply& reply : group.replies) {
            if (reply.hidden)
                continue;
            const std::size_t source = content_hash(reply);
            const auto known = before.find(reply.id);
            std::string key = known != before.end() && known->second->source == source
                                  ? known->second->key
                                  : make_search_key(reply.title, reply.text);
            entries_.push_back({reply.id, reply.last_used, source, std::move(key)});
        }
    }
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
    for (const Entry& entry : entries_) {
        if (const std::optional<std::size_t> rank = search_rank(entry.key, words))
            matches.push_back({*rank, entry.last_used, entry.id});
    }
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
