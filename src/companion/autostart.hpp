#pragma once
// Starting with the session: an XDG autostart entry in the user's
// configuration folder starts the program hidden (--hidden) at log-in, so
// that the tray icon and the picker's key are there before the first chat.
#include <optional>
#include <string>

#include "host/text.hpp"

namespace companion {

// <config>/autostart/<program id>.desktop (file-system bytes); empty when
// no home folder is known.
Text autostart_entry_path();

// The entry that starts the program at `program_path` hidden; nothing for a
// path no entry can hold (a line break or another control character in it).
std::optional<std::string> autostart_entry(const Text& program_path);

// Whether the entry is there.
bool starts_with_session();

// Writes the entry for the program at `program_path`, or removes it. False
// when that could not be done; the entry is then as it was.
bool set_starts_with_session(bool starts, const Text& program_path);

} // namespace companion
