#pragma once
// The picker's key where the desktop binds it for the program: the desktop
// may bind another key than the one offered, or none, and the seller must
// then learn which key opens the picker.
#include <optional>
#include <string_view>

#include "companion/hotkey.hpp"
#include "host/text.hpp"

namespace companion {

// What the seller is told once the desktop has bound the key: nothing when
// it bound the key offered; else the key as the desktop describes it
// (`described`, GBK), or that it bound none (`described` empty). `offered`
// is none when the seller's key could not be read and none was offered.
std::optional<Text> bound_key_note(const std::optional<Hotkey>& offered, const Text& described);

} // namespace companion
