#include "companion/bound_key_note.hpp"

#include <algorithm>
#include <cctype>

#include "companion/companion_texts.hpp"
#include "host/charset.hpp"

namespace companion {
namespace {

bool same_letters_any_case(std::string_view one, std::string_view other)
{
    return std::ranges::equal(one, other, [](unsigned char a, unsigned char b) {
        return std::tolower(a) == std::tolower(b);
    });
}

// Desktops describe a key in words of their own: "Ctrl+Alt+K" as the seller
// writes it, or the trigger as it was offered.
bool describes(const Text& described, const Hotkey& key)
{
    return read_hotkey(described) == key || same_letters_any_case(described, portal_trigger(key));
}

} // namespace

std::optional<Text> bound_key_note(const std::optional<Hotkey>& offered, const Text& described)
{
    if (described.empty())
        return gbk(kBoundKeyNone);
    if (offered && describes(described, *offered))
        return std::nullopt;
    return gbk(kBoundKeyBefore) + described;
}

} // namespace companion
