#pragma once
// Which copies of the program ask the maker's release page at start.
#include "host/text.hpp"

// A copy that the system's package manager installed is updated by it: it
// neither fetches the release page nor offers the maker's download. Every
// other copy (a portable one, one under /usr/local) does both.
bool checks_for_updates(const Text& program_directory);
