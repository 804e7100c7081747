#pragma once
#include "host/text.hpp"

// The folder of the running executable (its path cut at the last '/'), with
// no separator at its end; "" for a program in the root folder. File-system
// bytes. Empty if the path cannot be found.
Text executable_directory();

// Whether a program in this folder belongs to the system's package manager:
// every folder under /usr but /usr/local, whoever runs it and whatever its
// folder's modes say.
bool installed_by_the_system(const Text& program_directory);
