#pragma once
// Whole-file reads and writes with the settings file's guarantees: only
// regular files are opened (a FIFO or device never blocks the program), a file
// beyond a size far above any real settings file counts as unreadable and is
// never rewritten, and a write never leaves the file half written.
// Paths are file-system bytes, used as they are.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/file_access.hpp"
#include "host/text.hpp"

// Whole-file access with the settings file's guarantees.
// nullopt when the path is not a readable regular file or is larger than kMaxStoredFileBytes (16
// MiB).
std::optional<std::string> read_stored_file(const Text& path);

// Replaces the file whole (temporary file + rename in the same folder) under the folder's advisory
// lock, waiting at most a bounded time for the lock; false on any failure, and then nothing
// changed.
bool replace_stored_file(const Text& path, std::string_view data);

// Reads, changes and replaces the file as one step under the same lock, so that
// two programs changing it at once never lose each other's changes. edit gets
// the current contents (empty when the file does not exist yet) and gives the
// new ones; contents left as they were are not written again. A link is
// written through: the file it leads to is replaced (the new file is made
// beside it, under its folder's lock) and the link stays; a link that leads
// nowhere is not written. False on any
// failure (the file or its folder not writable, the file not readable, the
// lock not had in time), and then nothing changed.
bool update_stored_file(const Text& path, const std::function<std::string(std::string_view)>& edit);
// The same, where the edit may also leave the file as it is, and then no
// file is made where there was none.
bool change_stored_file(const Text& path,
                        const std::function<std::optional<std::string>(std::string_view)>& edit);
