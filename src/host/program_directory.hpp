#pragma once
#include "host/text.hpp"

// The folder of the running executable (its path cut at the last '/'), with
// no separator at its end; "" for a program in the root folder. File-system
// bytes. Empty if the path cannot be found.
Text executable_directory();
