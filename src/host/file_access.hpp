#pragma once
// File-system steps shared by the settings storage. Paths are file-system
// bytes, used as they are.
#include <sys/stat.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "host/text.hpp"

// Far above any real settings file: a larger file counts as unreadable.
inline constexpr std::size_t kMaxStoredFileBytes = std::size_t{16} << 20;

// The whole regular file, or nothing when it cannot be read or is larger
// than max_bytes. A FIFO or device is never waited for.
std::optional<std::string> read_whole(const char* path,
                                      std::size_t max_bytes = kMaxStoredFileBytes);

// A regular file (through links) larger than kMaxStoredFileBytes: one that
// cannot be read and is never written over.
bool larger_than_stored_bound(const Text& path);

// Some write bit set, and writable for this process. Root passes access()
// for every file, so the bits are checked as well: a file or folder the
// user marked read-only stays untouched.
bool writable(const char* path, const struct stat& st);
// The same for a path; false when it does not exist.
bool writable(const Text& path);

// The folder part of a path ("." for a bare name, "/" for the root).
Text folder_of(const Text& path);

// Creates the folder and each missing folder above it, mode 0700, each one
// only inside a writable folder. True when the folder exists afterwards.
bool make_folders(const Text& folder);

// Writes the bytes as the file `to` when it does not exist yet. `to` is
// never seen half written and never replaced, also when another program does
// the same at once. True when `to` exists afterwards.
bool write_file_once(const Text& to, std::string_view data);

// Gives `to` the bytes of the regular file `from` when `to` does not exist
// yet. `to` is never seen half written and never replaced, also when another
// program does the same at once. True when `to` exists afterwards.
bool copy_file_once(const Text& from, const Text& to);
