// Taking the version out of the release page: text_between against a
// reference that scans byte by byte, and the trimmed comparison with the
// program's own version against a reference that parses blanks by hand.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/fuzz_input.hpp"
#include "host/charset.hpp"
#include "host/text_functions.hpp"
#include "update/update_check.hpp"
#include "update/update_texts.hpp"

namespace {

// 0-based index of the first occurrence of what at a character start of
// text (a byte of 0x80 or more starts a two-byte character), or -1. Nothing
// is found in an empty text, not even an empty what.
long long first_at_character_start(const Text& text, const Text& what)
{
    if (text.empty())
        return -1;
    std::size_t at = 0;
    while (at < text.size()) {
        if (at + what.size() <= text.size() && text.compare(at, what.size(), what) == 0)
            return static_cast<long long>(at);
        at += static_cast<unsigned char>(text[at]) >= 0x80 ? 2 : 1;
    }
    return -1;
}

Text reference_between(const Text& text, const Text& before, const Text& after)
{
    const long long p = first_at_character_start(text, before);
    if (p < 0)
        return Text(); // no start marker, no version
    const std::size_t from = static_cast<std::size_t>(p) + before.size();
    const Text rest = from < text.size() ? text.substr(from) : Text();
    const long long q = first_at_character_start(rest, after);
    return q > 0 ? rest.substr(0, static_cast<std::size_t>(q)) : Text();
}

// Drops one blank (a space, or the full-width space A1 A1) from the front.
bool drop_blank(std::string_view& s)
{
    if (!s.empty() && s[0] == ' ') {
        s.remove_prefix(1);
        return true;
    }
    if (s.size() >= 2 && s[0] == '\xA1' && s[1] == '\xA1') {
        s.remove_prefix(2);
        return true;
    }
    return false;
}

// Whether the version reads as own once blanks around it are ignored: blanks,
// own (Latin characters only), then either blanks alone or the half of a
// double-byte character that a cut page leaves at the very end.
bool reads_as(std::string_view version, std::string_view own)
{
    while (drop_blank(version)) {
    }
    if (version.substr(0, own.size()) != own)
        return false;
    version.remove_prefix(own.size());
    if (version.size() == 1 && static_cast<unsigned char>(version[0]) >= 0x80)
        return true;
    while (drop_blank(version)) {
    }
    return version.empty();
}

Text upper_latin(Text s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const Text kStart = gbk(update::kVersionStart);
    static const Text kEnd = gbk(update::kVersionEnd);
    static const Text kOwn = "1.9";

    FuzzInput in(data, size);
    Text before = kStart, after = kEnd, page;
    switch (in.small_int(0, 3)) {
    case 0: // markers of the input's own
        before = in.text(6);
        after = in.text(3);
        page = in.rest();
        break;
    case 1: // the page alone
        page = in.rest();
        break;
    case 2: { // a page with the start marker somewhere in it
        const Text head = in.text(12);
        page = head + kStart + in.rest();
        break;
    }
    default: { // the start marker in capitals, which does not count
        const Text head = in.text(12);
        page = head + upper_latin(kStart) + in.rest();
        break;
    }
    }

    const Text version = text_between(page, before, after);
    if (version != reference_between(page, before, after))
        std::abort();

    const bool same = compare_texts(trim_both(version), trim_both(kOwn)) == 0;
    if (same != reads_as(version, kOwn))
        std::abort();
    return 0;
}
