#include "host/text_functions.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

inline unsigned char byte_at(const Text& text, std::size_t at)
{
    return static_cast<unsigned char>(text[at]);
}

inline bool starts_double(unsigned char c)
{
    return c >= 0x80;
}

inline bool is_latin_letter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A-Z and a-z folded to capitals, every other byte unchanged.
constexpr std::array<unsigned char, 256> make_fold_table()
{
    std::array<unsigned char, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[static_cast<std::size_t>(i)] =
            static_cast<unsigned char>((i >= 'a' && i <= 'z') ? i - 32 : i);
    return table;
}
constexpr std::array<unsigned char, 256> kFold = make_fold_table();

bool folded_equal(const char* a, const char* b, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i)
        if (kFold[static_cast<unsigned char>(a[i])] != kFold[static_cast<unsigned char>(b[i])])
            return false;
    return true;
}

// The first position in [from, end - n] where the n bytes of `what` stand in
// hay, or kNone: memchr to the next first byte, a look at the last byte, and
// memcmp only then.
std::size_t exact_find(const char* hay, std::size_t from, std::size_t end, const char* what,
                       std::size_t n)
{
    if (end < from || end - from < n)
        return kNone;
    const char* p = hay + from;
    const char* const stop = hay + (end - n) + 1; // candidates lie before it
    const char first = what[0];
    const char last = what[n - 1];
    while (p < stop) {
        p = static_cast<const char*>(std::memchr(p, first, static_cast<std::size_t>(stop - p)));
        if (!p)
            return kNone;
        if (p[n - 1] == last && std::memcmp(p + 1, what + 1, n - 1) == 0)
            return static_cast<std::size_t>(p - hay);
        ++p;
    }
    return kNone;
}

// Finds the matches of `what` that begin on a character start, scanning left
// to right. Candidates come from memchr/memcmp, so the text is not walked
// character by character; whether a candidate lies on a character start is
// worked out from the run of high bytes just before it (a byte below 0x80 is
// always followed by a character start), back to the last position known to
// be one. That position only moves forward, so the whole scan stays linear.
class Matcher {
public:
    Matcher(const Text& text, const Text& what, bool ignore_case)
        : text_(text), what_(what), hay_(text.data()), n_(text.size()), m_(what.size())
    {
        if (!ignore_case)
            return;
        // Anchor on the longest run of non-letters of `what`, which must match
        // exactly; without any, on both cases of its least common letter.
        std::size_t best_at = 0, best_len = 0;
        for (std::size_t i = 0; i < m_;) {
            if (is_latin_letter(byte_at(what_, i))) {
                ++i;
                continue;
            }
            std::size_t j = i;
            while (j < m_ && !is_latin_letter(byte_at(what_, j)))
                ++j;
            if (j - i > best_len) {
                best_at = i;
                best_len = j - i;
            }
            i = j;
        }
        if (best_len == m_)
            return; // nothing to fold
        folding_ = true;
        anchor_at_ = best_at;
        anchor_len_ = best_len;
        if (anchor_len_ == 0) {
            for (std::size_t i = 1; i < m_; ++i)
                if (letter_rank(byte_at(what_, i)) < letter_rank(byte_at(what_, anchor_at_)))
                    anchor_at_ = i;
            const unsigned char c = kFold[byte_at(what_, anchor_at_)];
            streams_[0].byte = c;
            streams_[1].byte = static_cast<unsigned char>(c + 32);
        }
    }

    // The first match at or after `from`, which must be a character start;
    // kNone when there is none.
    std::size_t next(std::size_t from)
    {
        if (m_ == 0 || from > n_ || n_ - from < m_)
            return kNone;
        boundary_ = from;
        std::size_t search = from;
        const std::size_t last = n_ - m_; // last position a match can begin at
        while (search <= last) {
            const std::size_t c = candidate(search, last);
            if (c == kNone)
                return kNone;
            if (folding_ && !folded_equal(hay_ + c, what_.data(), m_)) {
                search = c + 1;
                continue;
            }
            if (on_character_start(c))
                return c;
            search = c + 1; // c is a second byte, so c + 1 starts a character
            boundary_ = c + 1;
        }
        return kNone;
    }

private:
    // The next position in [search, last] where `what` may begin.
    std::size_t candidate(std::size_t search, std::size_t last)
    {
        if (!folding_)
            return exact_find(hay_, search, last + m_, what_.data(), m_);
        if (anchor_len_ > 0) {
            const std::size_t at =
                exact_find(hay_, search + anchor_at_, last + anchor_at_ + anchor_len_,
                           what_.data() + anchor_at_, anchor_len_);
            return at == kNone ? kNone : at - anchor_at_;
        }
        // Two streams of anchor-letter positions, each looked up again only
        // once the scan has passed it.
        const std::size_t from = search + anchor_at_;
        const std::size_t to = last + anchor_at_;
        const std::size_t at =
            std::min(streams_[0].next(hay_, from, to), streams_[1].next(hay_, from, to));
        return at == kNone ? kNone : at - anchor_at_;
    }

    // How common a Latin letter is in ordinary text, rarest first.
    static int letter_rank(unsigned char c)
    {
        static constexpr std::string_view kByFrequency = "ZQXJKVBPYGFWMUCLDRHSNIOATE";
        return static_cast<int>(kByFrequency.find(static_cast<char>(kFold[c])));
    }

    // The positions of one byte, from left to right.
    struct Stream {
        unsigned char byte = 0;
        std::size_t found = kNone;
        bool exhausted = false;

        // Its first position in [from, to], or kNone.
        std::size_t next(const char* hay, std::size_t from, std::size_t to)
        {
            if (found != kNone && found >= from)
                return found <= to ? found : kNone;
            if (exhausted)
                return kNone;
            const void* p = std::memchr(hay + from, byte, to + 1 - from);
            if (!p) {
                exhausted = true;
                found = kNone;
                return kNone;
            }
            found = static_cast<std::size_t>(static_cast<const char*>(p) - hay);
            return found;
        }
    };

    bool on_character_start(std::size_t c)
    {
        std::size_t j = c;
        while (j > boundary_ && starts_double(byte_at(text_, j - 1)))
            --j;
        // j is a character start; so is every second byte after it.
        const bool start = (c - j) % 2 == 0;
        boundary_ = start ? c : c - 1;
        return start;
    }

    const Text& text_;
    const Text& what_;
    const char* hay_;
    std::size_t n_;
    std::size_t m_;
    std::size_t boundary_ = 0;
    bool folding_ = false;
    std::size_t anchor_at_ = 0;
    std::size_t anchor_len_ = 0;
    Stream streams_[2];
};

} // namespace

int text_len(const Text& text)
{
    return static_cast<int>(text.size());
}

Text join_texts(std::initializer_list<Text> parts)
{
    std::size_t total = 0;
    for (const Text& part : parts)
        total += part.size();
    Text out;
    out.reserve(total);
    for (const Text& part : parts)
        out += part;
    return out;
}

int compare_texts(const Text& a, const Text& b)
{
    // char_traits<char>::compare is memcmp, which compares unsigned bytes; a
    // text that ends first has its terminator (0) compared and sorts first.
    const int r = std::string_view(a).compare(std::string_view(b));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

Text trim_both(const Text& text)
{
    const std::size_t n = text.size();
    auto blank_at = [&](std::size_t at) -> std::size_t { // length of a blank at `at`, or 0
        if (byte_at(text, at) == 0x20)
            return 1;
        if (byte_at(text, at) == 0xA1 && at + 1 < n && byte_at(text, at + 1) == 0xA1)
            return 2;
        return 0;
    };

    std::size_t begin = 0;
    while (begin < n) {
        const std::size_t len = blank_at(begin);
        if (len == 0)
            break;
        begin += len;
    }

    std::size_t end = n;
    std::size_t run_start = kNone; // where the current run of blanks began
    std::size_t at = begin;
    while (at < n) {
        const unsigned char c = byte_at(text, at);
        if (starts_double(c) && at + 1 >= n) {
            // Half a character at the very end: dropped, blanks before it stay.
            end = at;
            run_start = kNone;
            break;
        }
        const std::size_t len = blank_at(at);
        if (len > 0) {
            if (run_start == kNone)
                run_start = at;
            at += len;
        } else {
            run_start = kNone;
            at += starts_double(c) ? 2 : 1;
        }
    }
    if (run_start != kNone)
        end = run_start;
    return begin < end ? text.substr(begin, end - begin) : Text();
}

int find_text(const Text& text, const Text& what, std::optional<int> start, bool ignore_case)
{
    const long long first = std::max<long long>(start.value_or(1), 1);
    if (static_cast<unsigned long long>(first) > text.size())
        return -1;
    if (what.empty())
        return static_cast<int>(first); // nothing to compare: matches where it starts
    Matcher matcher(text, what, ignore_case);
    const std::size_t at = matcher.next(static_cast<std::size_t>(first) - 1);
    return at == kNone ? -1 : static_cast<int>(at) + 1;
}

Text mid_text(const Text& text, int start, int length)
{
    if (start < 1 || static_cast<std::size_t>(start) > text.size() || length < 1)
        return Text();
    return text.substr(static_cast<std::size_t>(start) - 1, static_cast<std::size_t>(length));
}

Text replace_substring(const Text& text, const Text& what, const Text& replacement, int start,
                       int count, bool ignore_case)
{
    const std::size_t first = static_cast<std::size_t>(std::max(start, 1));
    if (text.empty() || what.empty() || first > text.size() || count == 0)
        return text;

    Matcher matcher(text, what, ignore_case);
    Text out;
    out.reserve(replacement.size() > what.size() ? text.size() + text.size() / 4 + 64
                                                 : text.size());
    std::size_t copied = 0; // text[0, copied) is in `out`
    std::size_t at = first - 1;
    long long made = 0;
    while (count < 0 || made < count) {
        const std::size_t match = matcher.next(at);
        if (match == kNone)
            break;
        out.append(text, copied, match - copied);
        out += replacement;
        at = copied = match + what.size();
        ++made;
    }
    out.append(text, copied, Text::npos);
    return out;
}

Text to_text(const Bytes& bytes)
{
    if (bytes.empty())
        return {};
    const auto* begin = reinterpret_cast<const char*>(bytes.data());
    const void* zero = std::memchr(begin, 0, bytes.size());
    const std::size_t n =
        zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - begin) : bytes.size();
    return Text(begin, n);
}

Bytes to_bytes(const Text& text)
{
    return Bytes(text.begin(), text.end());
}

std::string_view whole_characters_within(std::string_view text, std::size_t max_bytes)
{
    if (text.size() <= max_bytes)
        return text;
    std::size_t end = 0;
    while (true) {
        const std::size_t next =
            end + (starts_double(static_cast<unsigned char>(text[end])) ? 2 : 1);
        if (next > max_bytes)
            return text.substr(0, end);
        end = next;
    }
}
