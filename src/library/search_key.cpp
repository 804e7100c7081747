#include "library/search_key.hpp"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "host/charset.hpp"
#include "library/pinyin_initials.hpp"

namespace library {

namespace {

// The key is the parts, then a bit for each of their bytes telling where a
// word starts (eight to a byte, lowest bit first). The parts are four (title,
// text, title initials, text initials), each ended by kPartEnd; no query word
// holds it, so no word is found across two parts. Bits rather than a byte for
// each byte of the parts: the keys of a library are held for as long as the
// program runs.
constexpr char kPartEnd = '\x1f';
enum Part : std::size_t { kTitle, kText, kTitleInitials, kTextInitials, kParts };

// A key of n bytes of parts is n + ceil(n / 8) bytes long: nine bytes for
// each eight of the parts, and one more for a rest of one to seven.
std::size_t parts_length(std::size_t key_length)
{
    return key_length - (key_length + 8) / 9;
}

bool starts_word(std::string_view bits, std::size_t at)
{
    return ((static_cast<unsigned char>(bits[at / 8]) >> (at % 8)) & 1U) != 0;
}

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

// Words are runs of one kind: Chinese characters (a phrase, as Chinese has no
// blanks between words), or letters and digits.
enum class Kind { Other, Letters, Chinese };

Kind kind_of(UChar32 c)
{
    if (u_hasBinaryProperty(c, UCHAR_IDEOGRAPHIC))
        return Kind::Chinese;
    return u_isalnum(c) ? Kind::Letters : Kind::Other;
}

struct KeyBuilder {
    std::string parts;
    std::string starts; // the bits

    void append(std::string_view bytes, bool word_start)
    {
        const std::size_t at = parts.size();
        parts += bytes;
        starts.resize((parts.size() + 7) / 8);
        if (word_start)
            starts[at / 8] = static_cast<char>(starts[at / 8] | (1U << (at % 8)));
    }

    void end_part() { append(std::string_view(&kPartEnd, 1), false); }

    // The folded text as it is, or its initials.
    void append_part(const icu::UnicodeString& text, bool initials)
    {
        Kind before = Kind::Other;
        for (int32_t at = 0; at < text.length(); at = text.moveIndex32(at, 1)) {
            const UChar32 c = text.char32At(at);
            const Kind kind = kind_of(c);
            const bool word_start = kind != before || kind == Kind::Other;
            before = kind;
            if (!initials) {
                std::string bytes;
                icu::UnicodeString(c).toUTF8String(bytes);
                append(bytes, word_start);
            } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
                append(std::string(1, static_cast<char>(c)), word_start);
            } else if (const char initial = pinyin_initial(static_cast<char32_t>(c))) {
                append(std::string(1, initial), word_start);
            }
        }
        end_part();
    }
};

// How well a word is found, best first: in the title before in the text; at a
// word's start before inside it; as typed before as initials.
constexpr std::size_t kNotFound = 8;

std::size_t rank_of(std::size_t part, bool word_start)
{
    const std::size_t in_text = part == kText || part == kTextInitials;
    const std::size_t as_initials = part >= kTitleInitials;
    return in_text * 4 + (word_start ? 0 : 2) + as_initials;
}

// The best rank of the word anywhere in the key.
std::size_t best_rank(std::string_view key, const std::string& word)
{
    const std::string_view parts = key.substr(0, parts_length(key.size()));
    const std::string_view starts = key.substr(parts.size());
    std::size_t best = kNotFound;
    std::size_t part = 0;
    std::size_t part_end = parts.find(kPartEnd);
    for (std::size_t at = parts.find(word); at != std::string_view::npos && best > 0;
         at = parts.find(word, at + 1)) {
        while (at > part_end) {
            ++part;
            part_end = parts.find(kPartEnd, part_end + 1);
        }
        best = std::min(best, rank_of(part, starts_word(starts, at)));
    }
    return best;
}

} // namespace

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

std::string make_search_key(const Text& title, const Text& text)
{
    const icu::UnicodeString title_folded = folded(title);
    const icu::UnicodeString text_folded = folded(text);
    KeyBuilder key;
    key.append_part(title_folded, false);
    key.append_part(text_folded, false);
    key.append_part(title_folded, true);
    key.append_part(text_folded, true);
    // Of its exact length: `parts + starts` would grow a copy of the parts,
    // keeping up to twice their room for as long as the key is held.
    std::string joined;
    joined.reserve(key.parts.size() + key.starts.size());
    joined += key.parts;
    joined += key.starts;
    return joined;
}

std::optional<std::size_t> search_rank(std::string_view key, const std::vector<std::string>& words)
{
    std::size_t rank = 0;
    for (const std::string& word : words) {
        const std::size_t word_rank = best_rank(key, word);
        if (word_rank == kNotFound)
            return std::nullopt;
        rank += word_rank;
    }
    return rank;
}

} // namespace library
