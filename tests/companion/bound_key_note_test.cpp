// What the seller is told of the picker's key the desktop bound.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "companion/bound_key_note.hpp"
#include "host/charset.hpp"

using namespace companion;

TEST(BoundKeyNote, TheSellerLearnsTheKeyOnlyWhereTheDesktopBoundAnotherOrNone)
{
    const Hotkey ctrl_alt_k{.ctrl = true, .alt = true, .key = "k"};
    struct Case {
        std::optional<Hotkey> offered;
        std::string described; // UTF-8
        std::optional<std::string> told;
    };
    const std::vector<Case> cases = {
        // The key offered, in the desktop's words or as it was offered.
        {ctrl_alt_k, "Ctrl+Alt+K", std::nullopt},
        {ctrl_alt_k, "Alt+Ctrl+k", std::nullopt},
        {ctrl_alt_k, "CTRL+ALT+k", std::nullopt},
        // Another key, or words that name no key the program reads.
        {ctrl_alt_k, "Ctrl+Shift+Y", "桌面把打开话术选择框的快捷键设为 Ctrl+Shift+Y"},
        {ctrl_alt_k, "Ctrl+Alt+J", "桌面把打开话术选择框的快捷键设为 Ctrl+Alt+J"},
        {ctrl_alt_k, "按 F9", "桌面把打开话术选择框的快捷键设为 按 F9"},
        // None offered, as the seller's key was no key: whatever was bound.
        {std::nullopt, "Ctrl+Alt+K", "桌面把打开话术选择框的快捷键设为 Ctrl+Alt+K"},
        // Nothing bound.
        {ctrl_alt_k, "", "桌面没有为话术选择框设定快捷键，可以在桌面的键盘快捷键设置里设定。"},
        {std::nullopt, "", "桌面没有为话术选择框设定快捷键，可以在桌面的键盘快捷键设置里设定。"},
    };
    for (const Case& c : cases) {
        const std::optional<Text> told = bound_key_note(c.offered, gbk(c.described));
        ASSERT_EQ(told.has_value(), c.told.has_value()) << c.described;
        if (told) {
            EXPECT_EQ(*told, gbk(*c.told)) << c.described;
        }
    }
}
