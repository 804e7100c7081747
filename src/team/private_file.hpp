#pragma once
// Files only their owner can read: a secret kept where no keyring runs. Read
// only when they are the user's own regular file, 0600 or narrower, reached
// without following a link; written 0600 from their first byte and given
// their name in one step, so that no one ever sees one half written.
#include <cstddef>
#include <string>
#include <string_view>

#include "host/text.hpp"

namespace team {

enum class PrivateFileProblem {
    None,
    Missing,    // no such file
    Open,       // readable or writable by others, or not the user's own
    TooLarge,   // beyond the size asked for
    Unreadable, // not a regular file, or cannot be read
};

struct PrivateFile {
    std::string bytes; // wiped when it goes
    PrivateFileProblem problem = PrivateFileProblem::None;

    PrivateFile() = default;
    PrivateFile(const PrivateFile&) = delete;
    PrivateFile& operator=(const PrivateFile&) = delete;
    PrivateFile(PrivateFile&&) = default;
    PrivateFile& operator=(PrivateFile&&) = default;
    ~PrivateFile();
};

PrivateFile read_private_file(const Text& path, std::size_t max_bytes);

enum class Replace { Never, Always };

// False when it was not written (with Replace::Never also when the file is
// there); the folder is then as it was. Makes the folders on the way.
bool write_private_file(const Text& path, std::string_view bytes, Replace replace);

} // namespace team
