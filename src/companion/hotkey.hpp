#pragma once
// The picker's global key as the seller writes it in the settings file:
// modifiers and one key joined by "+", such as "Ctrl+Alt+K" or
// "Super+Shift+F5", in any case and with blanks around the parts. A key
// without Ctrl, Alt or Super would be taken from every program's typing, so
// it is refused.
#include <optional>
#include <string>
#include <string_view>

namespace companion {

struct Hotkey {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    bool super = false;
    // The key's X keysym name: "k", "5", "F5", "space".
    std::string key;

    bool operator==(const Hotkey&) const = default;
};

std::optional<Hotkey> read_hotkey(std::string_view written);

// The key as the seller is told it: "Ctrl+Alt+K".
std::string hotkey_text(const Hotkey& hotkey);

// The key as the desktop's shortcut portals take a preferred trigger:
// "CTRL+ALT+k" (modifiers CTRL, ALT, SHIFT, LOGO, then the key's keysym name).
std::string portal_trigger(const Hotkey& hotkey);

} // namespace companion
