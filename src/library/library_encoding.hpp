#pragma once
// The library file as a seller's text editor may have saved it: the program
// writes GBK without a byte-order mark, an editor may write UTF-8 (with or
// without a mark) or UTF-16 with a mark. Each is read where its encoding is
// clear; anything else is not read at all, so that it is never saved over
// from a misreading.
#include <optional>
#include <string>
#include <string_view>

namespace library {

// The file's text in GBK; nothing when its encoding cannot be told or it
// holds bytes no text has.
std::optional<std::string> library_file_text(std::string_view bytes);

} // namespace library
