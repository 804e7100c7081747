#pragma once
// Character-set conversion: the iconv-based `convert_encoding`, and the two
// crossings between the program's GBK texts and the UTF-8 of the desktop
// (widgets, clipboard) and of the source code (constant texts).
#include <string>
#include <string_view>

#include "host/text.hpp"

// All or nothing: the converted bytes, or empty when the input is empty, a
// name is unknown, or any part of the input cannot be converted.
Bytes convert_encoding(const Bytes& input, std::string_view from, std::string_view to);

// A constant text of the program, written as UTF-8 in the source, in GBK.
// Every constant is GBK-representable (a test proves it); a character that
// is not would come out as '?'.
Text gbk(std::string_view utf8);

// A text coming from the desktop (UTF-8) into the program. GB18030 is used so
// that nothing is lost: it is byte-identical to GBK for every GBK character and
// encodes the rest in pairs of double-byte units. Invalid UTF-8 bytes become '?'.
Text from_desktop(std::string_view utf8);

// A program text going to the desktop, as UTF-8. Bytes that do not form a
// character (a cut double-byte character, junk from a file) become U+FFFD each,
// so the rest of the text always shows.
std::string to_desktop(const Text& text);
