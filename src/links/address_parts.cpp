#include "links/address_parts.hpp"

#include <algorithm>
#include <string_view>

namespace links {
namespace {

constexpr std::size_t kMaxHostLabelBytes = 63;

bool is_ascii_letter_or_digit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

bool fits_host_label(const Text& text)
{
    if (text.empty() || text.size() > kMaxHostLabelBytes || text.front() == '-' ||
        text.back() == '-')
        return false;
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return is_ascii_letter_or_digit(c) || c == '-'; });
}

bool fits_query_value(const Text& text)
{
    // "&" and "=" would make or end a parameter, "+" reads as a blank, "%"
    // starts an escape, "#" ends the query.
    static constexpr std::string_view kMarks = "-._~!$'()*,;:@/?";
    return std::all_of(text.begin(), text.end(), [](char c) {
        return is_ascii_letter_or_digit(c) || kMarks.find(c) != std::string_view::npos;
    });
}

} // namespace links
