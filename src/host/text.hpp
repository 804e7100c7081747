#pragma once
// Texts inside the program are GBK byte strings: lengths and positions count
// bytes, positions are 1-based, a byte of 0x80 or more starts a double-byte
// character. Line breaks are CR LF. An empty string is the empty (and the
// absent) text.
#include <cstdint>
#include <string>
#include <vector>

using Text = std::string;
using Bytes = std::vector<std::uint8_t>;
