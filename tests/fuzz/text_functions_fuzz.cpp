// find_text and replace_substring against plain reference versions that walk
// the text one character at a time and compare with simple loops.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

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
    for (std::size_t at = static_cast<std::size_t>(start) - 1; at < text.size(); at += char_size(text, at))
        if (matches_at(text, at, what, ignore_case))
            return static_cast<int>(at) + 1;
    return -1;
}

Text reference_replace(const Text& text, const Text& what, const Text& by, int start, int count,
                       bool case_sensitive)
{
    if (start < 1)
        start = 1;
    if (text.empty() || what.empty() || static_cast<std::size_t>(start) > text.size() || count == 0)
        return text;
    Text out = text.substr(0, static_cast<std::size_t>(start) - 1);
    std::size_t at = static_cast<std::size_t>(start) - 1;
    int made = 0;
    while (at + what.size() <= text.size() && (count < 0 || made < count)) {
        if (matches_at(text, at, what, !case_sensitive)) {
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const bool flag = in.flag();
    const int start = in.small_int(-2, 40);
    const int count = in.small_int(-1, 5);
    const Text what = in.text(6);
    const Text by = in.text(8);
    const Text text = in.rest();

    const int expected = reference_find(text, what, start, flag);
    if (find_text(text, what, start, flag) != expected)
        std::abort();
    if (replace_substring(text, what, by, start, count, flag) !=
        reference_replace(text, what, by, start, count, flag))
        std::abort();
    return 0;
}
