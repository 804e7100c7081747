#include "library/library_encoding.hpp"

#include <algorithm>
#include <array>

#include "host/charset.hpp"
#include "host/text_functions.hpp"
#include "library/library_file.hpp"

namespace library {

namespace {

struct ByteOrderMark {
    std::string_view bytes;
    std::string_view encoding;
};

constexpr std::array<ByteOrderMark, 3> kMarks{{
    {"\xEF\xBB\xBF", "UTF-8"},
    {"\xFF\xFE", "UTF-16LE"},
    {"\xFE\xFF", "UTF-16BE"},
}};

// Control bytes other than tab and line breaks: not a text in a byte encoding.
bool has_control_bytes(std::string_view data)
{
    return std::any_of(data.begin(), data.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return (b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7F;
    });
}

std::optional<std::string> converted(std::string_view data, std::string_view from)
{
    const Bytes out = convert_encoding(to_bytes(Text(data)), from, "GB18030");
    if (out.empty() || has_control_bytes({reinterpret_cast<const char*>(out.data()), out.size()}))
        return std::nullopt;
    return std::string(out.begin(), out.end());
}

bool valid_in(std::string_view data, std::string_view encoding)
{
    return !convert_encoding(to_bytes(Text(data)), encoding, "UTF-32LE").empty();
}

} // namespace

std::optional<std::string> library_file_text(std::string_view bytes)
{
    if (bytes.empty())
        return std::string();
    for (const ByteOrderMark& mark : kMarks)
        if (bytes.starts_with(mark.bytes))
            return bytes.size() == mark.bytes.size()
                       ? std::optional<std::string>(std::string())
                       : converted(bytes.substr(mark.bytes.size()), mark.encoding);
    if (has_control_bytes(bytes))
        return std::nullopt;
    const bool gbk = valid_in(bytes, "GB18030");
    const bool utf8 = valid_in(bytes, "UTF-8");
    if (gbk && utf8) {
        // Both readings are possible (as for any Latin text): the one whose
        // every line the library understands, GBK when both are.
        std::optional<std::string> from_utf8 = converted(bytes, "UTF-8");
        if (parse_stored_file(bytes).first_bad_line != 0 && from_utf8 &&
            parse_stored_file(*from_utf8).first_bad_line == 0)
            return from_utf8;
        return std::string(bytes);
    }
    if (gbk)
        return std::string(bytes);
    if (utf8)
        return converted(bytes, "UTF-8");
    return std::nullopt;
}

} // namespace library
