#include "library/placeholders.hpp"

#include <array>
#include <ctime>
#include <cstdio>
#include <utility>

#include "host/charset.hpp"
#include "host/text_functions.hpp"
#include "library/library_texts.hpp"

namespace library {

Text fill_placeholders(const Text& text, const PlaceholderValues& values)
{
    static const std::array<std::pair<Text, Text PlaceholderValues::*>, 4> kFields{{
        {gbk(kPromotionCodePlaceholder), &PlaceholderValues::promotion_code},
        {gbk(kAlipayAccountPlaceholder), &PlaceholderValues::alipay_account},
        {gbk(kAmountPlaceholder), &PlaceholderValues::amount},
        {gbk(kDatePlaceholder), &PlaceholderValues::date},
    }};
    static const Text kBrace = "{";
    Text filled;
    std::size_t done = 0; // text before this is in `filled`
    int at = find_text(text, kBrace, 1, false);
    while (at > 0) {
        const std::size_t brace = static_cast<std::size_t>(at) - 1;
        std::size_t next = brace + 1;
        for (const auto& [name, field] : kFields) {
            if (text.compare(brace, name.size(), name) == 0) {
                filled.append(text, done, brace - done).append(values.*field);
                done = next = brace + name.size();
                break;
            }
        }
        at = find_text(text, kBrace, static_cast<int>(next) + 1, false);
    }
    return filled.append(text, done);
}

Text date_text(std::chrono::year_month_day date)
{
    std::array<char, 16> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return buffer.data();
}

std::chrono::year_month_day local_today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                       std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                       std::chrono::day{static_cast<unsigned>(local.tm_mday)}};
}

PlaceholderValues placeholder_values(HostServices& host, std::chrono::year_month_day today)
{
    return {host.get_content(kPromotionCodeBox), host.get_content(kAlipayAccountBox),
            host.get_content(kAmountBox), date_text(today)};
}

} // namespace library
