#include "library/reply_search.hpp"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <string_view>

#include "host/charset.hpp"
#include "library/pinyin_initials.hpp"

namespace library {

namespace {

// Separates the parts of a key; no query word holds it, so no word is found
// across two parts.
constexpr char kPartEnd = '\x1f';

icu::UnicodeString folded(const Text& text)
{
    icu::UnicodeString desktop = icu::UnicodeString::fromUTF8(to_desktop(text));
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* fold = icu::Normalizer2::getNFKCCasefoldInstance(status);
    if (U_FAILURE(status))
        return desktop;
    icu::UnicodeString out = fold->normalize(desktop, status);
    return U_FAILURE(status) ? desktop : out;
}

void append_initials(const icu::UnicodeString& text, std::string& key)
{
    for (int32_t at = 0; at < text.length(); at = text.moveIndex32(at, 1)) {
        const UChar32 c = text.char32At(at);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            key += static_cast<char>(c);
        else if (const char initial = pinyin_initial(static_cast<char32_t>(c)))
            key += initial;
    }
}

std::vector<std::string> query_words(const Text& query)
{
    std::string folded_query;
    folded(query).toUTF8String(folded_query);
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < folded_query.size()) {
        const auto is_break = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
        const auto begin = std::find_if_not(folded_query.begin() + static_cast<std::ptrdiff_t>(at),
                                            folded_query.end(), is_break);
        const auto end = std::find_if(begin, folded_query.end(), is_break);
        if (begin != end)
            words.emplace_back(begin, end);
        at = static_cast<std::size_t>(end - folded_query.begin());
    }
    return words;
}

} // namespace

std::string make_search_key(const Text& title, const Text& text)
{
    const icu::UnicodeString title_folded = folded(title);
    const icu::UnicodeString text_folded = folded(text);
    std::string key;
    title_folded.toUTF8String(key);
    key += kPartEnd;
    text_folded.toUTF8String(key);
    key += kPartEnd;
    append_initials(title_folded, key);
    key += kPartEnd;
    append_initials(text_folded, key);
    key += kPartEnd;
    return key;
}

std::vector<ReplyId> filter_replies(const ReplyLibrary& library, const Text& query)
{
    const std::vector<std::string> words = query_words(query);
    struct Match {
        std::uint64_t last_used;
        ReplyId id;
    };
    std::vector<Match> matches;
    for (const ReplyGroup& group : library.groups()) {
        for (const Reply& reply : group.replies) {
            if (reply.hidden)
                continue;
            const std::string_view key = library.search_key(reply);
            const bool all_found =
                std::all_of(words.begin(), words.end(), [&](const std::string& word) {
                    return key.find(word) != std::string_view::npos;
                });
            if (all_found)
                matches.push_back({reply.last_used, reply.id});
        }
    }
    std::stable_sort(matches.begin(), matches.end(),
                     [](const Match& a, const Match& b) { return a.last_used > b.last_used; });
    std::vector<ReplyId> ids;
    ids.reserve(matches.size());
    for (const Match& match : matches)
        ids.push_back(match.id);
    return ids;
}

} // namespace library
