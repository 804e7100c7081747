// find_text, replace_substring, trim_both, mid_text and compare_texts against
// plain reference versions that walk the text one character (or byte) at a
// time and compare with simple loops.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "fuzz/fuzz_input.hpp"
#include "host/text_functions.hpp"

namespace {

unsigned char fold(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
}

bool matches_at(const Text& text, std::size_t at, const Text& what, bool ignore_case)
{
    if (at + what.size() > text.size())
        return false;
    for (std::size_t i = 0; i < what.size(); ++i) {
        auto a = static_cast<unsigned char>(text[at + i]);
        auto b = static_cast<unsigned char>(what[i]);
        if (ignore_case ? fold(a) != fold(b) : a != b)
            return false;
    }
    return true;
}

std::size_t char_size(const Text& text, std::size_t at)
{
    return (static_cast<unsigned char>(text[at]) >= 0x80 && at + 1 < text.size()) ? 2 : 1;
}

int reference_find(const Text& text, const Text& what, int start, bool ignore_case)
{
    if (start < 1)
        start = 1;
    if (static_cast<std::size_t>(start) > text.size())
        return -1;
    for (std::size_t at = static_cast<std::size_t>(start) - 1; at < text.size();
         at += char_size(text, at))
        if (matches_at(text, at, what, ignore_case))
            return static_cast<int>(at) + 1;
    return -1;
}

Text reference_replace(const Text& text, const Text& what, const Text& by, int start, int count,
                       bool ignore_case)
{
    if (start < 1)
        start = 1;
    if (text.empty() || what.empty() || static_cast<std::size_t>(start) > text.size() || count == 0)
        return text;
    Text out = text.substr(0, static_cast<std::size_t>(start) - 1);
    std::size_t at = static_cast<std::size_t>(start) - 1;
    int made = 0;
    while (at + what.size() <= text.size() && (count < 0 || made < count)) {
        if (matches_at(text, at, what, ignore_case)) {
            out += by;
            at += what.size();
            ++made;
        } else {
            std::size_t n = char_size(text, at);
            out += text.substr(at, n);
            at += n;
        }
    }
    out += text.substr(at);
    return out;
}

// The text cut into its characters: one byte below 0x80, two from 0x80 on,
// and a lone high byte at the very end as a character of its own.
std::vector<Text> characters(const Text& text)
{
    std::vector<Text> out;
    for (std::size_t at = 0; at < text.size(); at += char_size(text, at))
        out.push_back(text.substr(at, char_size(text, at)));
    return out;
}

bool is_blank_character(const Text& c)
{
    return c == " " || c == "\xA1\xA1";
}

Text reference_trim(const Text& text)
{
    std::vector<Text> chars = characters(text);
    std::size_t first = 0;
    while (first < chars.size() && is_blank_character(chars[first]))
        ++first;
    std::size_t last = chars.size(); // one past the last character kept
    if (last > first && chars[last - 1].size() == 1 &&
        static_cast<unsigned char>(chars[last - 1][0]) >= 0x80)
        --last; // half a character: dropped, and the blanks before it stay
    else
        while (last > first && is_blank_character(chars[last - 1]))
            --last;
    Text out;
    for (std::size_t i = first; i < last; ++i)
        out += chars[i];
    return out;
}

Text reference_mid(const Text& text, int start, int length)
{
    Text out;
    for (int i = 0; i < length; ++i) {
        const long long at = static_cast<long long>(start) - 1 + i;
        if (start < 1 || at >= static_cast<long long>(text.size()))
            break;
        out += text[static_cast<std::size_t>(at)];
    }
    return out;
}

// Texts end at their terminator, which compares as a zero byte.
Text up_to_terminator(const Text& text)
{
    return text.substr(0, text.find('\0'));
}

int reference_compare(const Text& a, const Text& b)
{
    for (std::size_t i = 0;; ++i) {
        const unsigned x = i < a.size() ? static_cast<unsigned char>(a[i]) : 0u;
        const unsigned y = i < b.size() ? static_cast<unsigned char>(b[i]) : 0u;
        if (x != y)
            return x < y ? -1 : 1;
        if (x == 0)
            return 0;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const bool flag = in.flag();
    const int start = in.small_int(-2, 40);
    const int count = in.small_int(-1, 5);
    const int length = in.small_int(-2, 60);
    const Text what = in.text(6);
    const Text by = in.text(8);
    const Text text = in.rest();

    const int expected = reference_find(text, what, start, flag);
    if (find_text(text, what, start, flag) != expected)
        std::abort();
    if (replace_substring(text, what, by, start, count, flag) !=
        reference_replace(text, what, by, start, count, flag))
        std::abort();

    if (trim_both(text) != reference_trim(text))
        std::abort();
    if (mid_text(text, start, length) != reference_mid(text, start, length))
        std::abort();

    const Text a = up_to_terminator(what);
    const Text b = up_to_terminator(by);
    const Text whole = up_to_terminator(text);
    const Text head = whole.substr(0, static_cast<std::size_t>(std::max(start, 0)));
    for (const auto& [x, y] : {std::pair{a, b}, std::pair{whole, head}, std::pair{whole, a}})
        if (compare_texts(x, y) != reference_compare(x, y) ||
            compare_texts(y, x) != reference_compare(y, x))
            std::abort();
    return 0;
}
