// Character-set crossings on arbitrary bytes. The release page's UTF-8 goes
// to GB18030 all or nothing, and back again unchanged; the desktop crossings
// always give something usable: valid UTF-8 out, and valid UTF-8 through
// the program and back unchanged.
//
// GB18030 holds every Unicode character, but the 2022 edition took 24
// private-use code points out of its table (their characters got code points
// of their own), and a converter built on that edition refuses them. Input
// holding one of them may therefore come out whole or not at all.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "host/charset.hpp"

namespace {

constexpr std::uint32_t kRemovedPrivateUse[] = {
    0xE78D, 0xE78E, 0xE78F, 0xE790, 0xE791, 0xE792, 0xE793, 0xE794, 0xE795, 0xE796, 0xE816, 0xE817,
    0xE818, 0xE81E, 0xE826, 0xE82B, 0xE82C, 0xE831, 0xE832, 0xE83B, 0xE843, 0xE854, 0xE855, 0xE864,
};

// Decodes each sequence to its code point and checks it is the shortest
// form of a scalar value (no surrogates, nothing above U+10FFFF). Tells
// whether one of the removed private-use code points occurs.
bool valid_utf8(std::string_view s, bool* removed_private_use = nullptr)
{
    static const std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    std::size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        std::size_t more;
        std::uint32_t code;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            more = 1;
            code = lead & 0x1Fu;
        } else if ((lead & 0xF0) == 0xE0) {
            more = 2;
            code = lead & 0x0Fu;
        } else if ((lead & 0xF8) == 0xF0) {
            more = 3;
            code = lead & 0x07u;
        } else {
            return false;
        }
        if (s.size() - i <= more)
            return false;
        for (std::size_t k = 1; k <= more; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        if (code < kSmallest[more] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        if (removed_private_use &&
            std::count(std::begin(kRemovedPrivateUse), std::end(kRemovedPrivateUse), code) > 0)
            *removed_private_use = true;
        i += more + 1;
    }
    return true;
}

std::string_view as_text(const Bytes& bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Bytes input(data, data + size);
    const std::string_view text = as_text(input);
    bool removed_private_use = false;
    const bool valid = !input.empty() && valid_utf8(text, &removed_private_use);
    const bool convertible = valid && !removed_private_use;

    const Bytes gb = convert_encoding(input, "UTF-8", "GB18030");
    if (!valid && !gb.empty())
        std::abort();
    if (convertible && gb.empty())
        std::abort();
    if (!gb.empty() && convert_encoding(gb, "gb18030", "utf-8") != input)
        std::abort();

    // The desktop crossings: GB18030 is what from_desktop gives as well.
    const Text in_program = from_desktop(text);
    if (convertible && (in_program != as_text(gb) || to_desktop(in_program) != text))
        std::abort();
    if (!valid_utf8(to_desktop(Text(text))))
        std::abort();
    return 0;
}
