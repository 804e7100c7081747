#pragma once
// "%" and the byte's value in two upper-case hexadecimal digits: the escape
// of the payment note.
#include "host/text.hpp"

namespace links {

inline void append_percent_escape(Text& out, unsigned char byte)
{
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    out += '%';
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0F];
}

} // namespace links
