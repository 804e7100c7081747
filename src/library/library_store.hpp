#pragma once
// The library file 话术.ini, in the folder of the settings file: read whole,
// and written whole in one atomic step, so that a program killed while saving
// leaves the old file or the new one.
#include "host/host_services.hpp"
#include "host/text.hpp"
#include "library/library_file.hpp"
#include "library/reply_library.hpp"

namespace library {

// The folder the library file lives in: the settings file's folder.
Text library_folder(HostServices& host);

// The folder (file-system bytes, no separator at its end) and "/话术.ini".
Text library_path(const Text& folder);

enum class LibraryFileState {
    Missing,    // no file yet: the built-in library
    Loaded,     // what could be read of it; lines not understood are skipped
    Unreadable, // there is a file but it cannot be read: the built-in library,
                // which must not be saved over it
};

struct LoadedLibrary {
    ReplyLibrary library;
    LibraryFileState state = LibraryFileState::Missing;
};

LoadedLibrary load_library(const Text& folder);

// Every group, with hidden built-ins and use stamps. False when the file
// cannot be written, or is there but cannot be read, and then it is as it was.
bool save_library(const Text& folder, const ReplyLibrary& library);

// The built-in library with what the file holds laid over it: edited
// built-ins, the seller's groups and replies, hidden built-ins, use stamps.
ReplyLibrary library_from(const StoredFile& file);

} // namespace library
