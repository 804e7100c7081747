#pragma once
// INI profile files in the Windows format: GBK, CR LF, "[section]" lines,
// "key=value" lines, names compared without regard to Latin letter case.
// Paths are file-system bytes, used as they are.
#include <cstddef>
#include <string_view>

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
