#pragma once
// Writing a whole buffer to a descriptor, for the program and its fetch
// helper alike (the helper links nothing else of the host).
#include <string_view>

// Writes every byte, going on after interruptions.
bool write_all(int fd, std::string_view data);
