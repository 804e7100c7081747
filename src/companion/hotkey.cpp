#include "companion/hotkey.hpp"

#include <algorithm>
#include <cctype>
#include <vector>

namespace companion {
namespace {

std::string lower(std::string_view text)
{
    std::string lowered(text);
    std::ranges::transform(lowered, lowered.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lowered;
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// The keysym name of a key that may follow the modifiers.
std::optional<std::string> key_name(std::string_view part)
{
    const std::string name = lower(part);
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return name;
    if (name == "space")
        return name;
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' &&
        std::ranges::all_of(name.substr(1), [](char c) { return c >= '0' && c <= '9'; })) {
        const int number = std::stoi(name.substr(1));
        if (number >= 1 && number <= 12)
            return "F" + std::to_string(number);
    }
    return std::nullopt;
}

std::string modifiers_text(const Hotkey& hotkey, const char* ctrl, const char* alt,
                           const char* shift, const char* super)
{
    std::string text;
    for (const auto& [on, name] : {std::pair{hotkey.ctrl, ctrl}, std::pair{hotkey.alt, alt},
                                   std::pair{hotkey.shift, shift}, std::pair{hotkey.super, super}})
        if (on)
            text += name;
    return text;
}

} // namespace

std::optional<Hotkey> read_hotkey(std::string_view written)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t plus = written.find('+', start);
        parts.push_back(trimmed(written.substr(start, plus - start)));
        if (plus == std::string_view::npos)
            break;
        start = plus + 1;
    }
    Hotkey hotkey;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const std::string modifier = lower(parts[i]);
        bool* flag = modifier == "ctrl" || modifier == "control" ? &hotkey.ctrl
                     : modifier == "alt"                         ? &hotkey.alt
                     : modifier == "shift"                       ? &hotkey.shift
                     : modifier == "super" || modifier == "meta" ? &hotkey.super
                                                                 : nullptr;
        if (!flag || *flag)
            return std::nullopt;
        *flag = true;
    }
    const std::optional<std::string> key = key_name(parts.back());
    if (!key || !(hotkey.ctrl || hotkey.alt || hotkey.super))
        return std::nullopt;
    hotkey.key = *key;
    return hotkey;
}

std::string hotkey_text(const Hotkey& hotkey)
{
    const std::string text = modifiers_text(hotkey, "Ctrl+", "Alt+", "Shift+", "Super+");
    std::string key = hotkey.key;
    if (key.size() == 1)
        key[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[0])));
    else if (key == "space")
        key = "Space";
    return text + key;
}

std::string portal_trigger(const Hotkey& hotkey)
{
    return modifiers_text(hotkey, "CTRL+", "ALT+", "SHIFT+", "LOGO+") + hotkey.key;
}

} // namespace companion
