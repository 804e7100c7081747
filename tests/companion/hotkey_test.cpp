// The picker's key as written in the settings file.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "companion/hotkey.hpp"

using namespace companion;

TEST(Hotkey, WrittenKeysAreReadInAnyCaseAndToldBackInOneForm)
{
    struct Case {
        std::string_view written;
        std::optional<Hotkey> read;
        std::string_view told;
    };
    const std::vector<Case> cases = {
        {"Ctrl+Alt+K", Hotkey{.ctrl = true, .alt = true, .key = "k"}, "Ctrl+Alt+K"},
        {" ctrl + ALT + k ", Hotkey{.ctrl = true, .alt = true, .key = "k"}, "Ctrl+Alt+K"},
        {"Alt+Control+7", Hotkey{.ctrl = true, .alt = true, .key = "7"}, "Ctrl+Alt+7"},
        {"Super+Shift+f5", Hotkey{.shift = true, .super = true, .key = "F5"}, "Shift+Super+F5"},
        {"Meta+space", Hotkey{.super = true, .key = "space"}, "Super+Space"},
        {"Alt+F12", Hotkey{.alt = true, .key = "F12"}, "Alt+F12"},
        // Without Ctrl, Alt or Super it would take the seller's typing.
        {"K", std::nullopt, ""},
        {"Shift+K", std::nullopt, ""},
        {"", std::nullopt, ""},
        // Not a key, twice a modifier, a modifier alone, keys that do not exist.
        {"Ctrl+Alt+", std::nullopt, ""},
        {"Ctrl+Ctrl+K", std::nullopt, ""},
        {"Ctrl+Alt", std::nullopt, ""},
        {"Ctrl+Alt+KK", std::nullopt, ""},
        {"Ctrl+Alt+F0", std::nullopt, ""},
        {"Ctrl+Alt+F13", std::nullopt, ""},
        {"Ctrl+Alt+F+", std::nullopt, ""},
        {"Ctrl+Hyper+K", std::nullopt, ""},
        {"Ctrl+Alt+句", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        const std::optional<Hotkey> read = read_hotkey(c.written);
        EXPECT_EQ(read, c.read) << c.written;
        if (read && c.read) {
            EXPECT_EQ(hotkey_text(*read), c.told) << c.written;
        }
    }
}

// The desktop's shortcut portal takes the key in its own notation: the
// modifiers in capitals, LOGO for Super, the key by its keysym name.
TEST(Hotkey, IsOfferedToTheDesktopsShortcutPortalInItsNotation)
{
    const std::vector<std::pair<std::string_view, std::string_view>> cases = {
        {"Ctrl+Alt+K", "CTRL+ALT+k"},
        {"Super+Shift+f5", "SHIFT+LOGO+F5"},
        {"Alt+Control+7", "CTRL+ALT+7"},
        {"Meta+space", "LOGO+space"},
    };
    for (const auto& [written, trigger] : cases)
        EXPECT_EQ(portal_trigger(*read_hotkey(written)), trigger) << written;
}
