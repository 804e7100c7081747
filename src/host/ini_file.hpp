#pragma once
// INI profile files in the Windows format: GBK, CR LF, "[section]" lines,
// "key=value" lines, names compared without regard to Latin letter case.
// A file that an editor saved as UTF-8 behind a byte order mark is read in
// the program's characters and written back as UTF-8 behind its mark.
// Paths are file-system bytes, used as they are.
#include <cstddef>
#include <string_view>
#include <vector>

#include "host/text.hpp"

// The most of a value that ini_read gives (the reader's buffer of 10240 bytes,
// less its terminating zero).
inline constexpr std::size_t kMaxIniValueBytes = 10239;

// The line without the blanks and tabs at its ends, as names and values are read.
std::string_view trim_ini_blanks(std::string_view line);

// The value, blanks and one pair of enclosing quotes stripped, at most 10239
// bytes (a longer value is cut between two characters). Empty when the file,
// section or key is missing, the file is not a regular file of at most 16 MiB,
// or a name is empty.
Text ini_read(const Text& file, const Text& section, const Text& key);

// Stores key=value (only the part of value before its first line break),
// creating file, section and key as needed and keeping every other line.
// The file is replaced whole through a temporary file and a rename, under an
// advisory lock, so that it is never seen half written and two programs
// writing at once never lose each other's keys (see update_stored_file). False
// on failure, and then nothing has changed.
bool ini_write(const Text& file, const Text& section, const Text& key, const Text& value);

// One key of a write that stores several at once.
struct IniEntry {
    Text section;
    Text key;
    Text value;
    // Stored only when the file holds no such key yet, so that what another
    // program wrote there stays.
    bool only_when_missing = false;
    // The key's line taken out of the file instead (the value is not used):
    // a list that shrank leaves no keys of its former members behind.
    bool remove = false;
};

// Stores the entries in order as one update of the file, under one wait for
// its lock, as ini_write stores one: all of them or, on failure, none.
bool ini_write_all(const Text& file, const std::vector<IniEntry>& entries);
