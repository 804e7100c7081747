#pragma once
// The library file 话术.ini, in the folder of the settings file: read whole,
// and written whole in one atomic step, so that a program killed while saving
// leaves the old file or the new one. A file the program did not write itself
// (saved by a text editor) is kept as 话术.ini.bak before it is first
// replaced.
#include <stop_token>
#include <string>

#include "host/host_services.hpp"
#include "host/text.hpp"
#include "library/library_file.hpp"
#include "library/reply_library.hpp"

namespace library {

// The folder the library file lives in: the settings file's folder.
Text library_folder(HostServices& host);

// The folder (file-system bytes, no separator at its end) and "/话术.ini".
Text library_path(const Text& folder);
// The same with ".bak": the last library file the program did not write.
Text library_backup_path(const Text& folder);

enum class LibraryFileState {
    Missing,    // no file yet: the built-in library
    Loaded,     // what could be read of it; lines not understood are skipped
    Unreadable, // there is a file but it cannot be read (or its encoding cannot be
                // told): the built-in library, which must not be saved over it
};

struct LoadedLibrary {
    ReplyLibrary library;
    LibraryFileState state = LibraryFileState::Missing;
};

LoadedLibrary load_library(const Text& folder);

// What the seller is told of a library file that cannot be read, naming it
// (GBK).
Text unreadable_library_message(const Text& folder);

// Every group, with hidden built-ins and use stamps, as they are: whatever
// the file holds is replaced. False when the file cannot be written, or is
// there but cannot be read, and then it is as it was.
bool save_library(const Text& folder, const ReplyLibrary& library);

// Saves the changes made to `library` since `base` (the library as this
// program last read or saved it) into the file as it is now, so that what
// another copy of the program saved meanwhile stays (see library_merge.hpp).
// Then `library` is what was saved, its replies with the ids they had. False
// as above, and then both are as they were; also when `stop` was asked for
// before the file was written.
bool save_library_changes(const Text& folder, const ReplyLibrary& base, ReplyLibrary& library,
                          const std::stop_token& stop = {});

// The library file's bytes as save_library writes them.
std::string library_file_contents(const ReplyLibrary& library);

// The built-in library with what the file holds laid over it: edited
// built-ins, the seller's groups and replies, hidden built-ins, use stamps.
ReplyLibrary library_from(const StoredFile& file);

} // namespace library
