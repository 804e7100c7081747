#pragma once
// Placeholders a reply may hold, filled in when it is copied: {优惠代码},
// {支付宝账户}, {金额} from the window's boxes, {日期} as today's date.
#include <chrono>

#include "host/host_services.hpp"

namespace library {

struct PlaceholderValues {
    Text promotion_code;
    Text alipay_account;
    Text amount;
    Text date; // YYYY-MM-DD
};

// Every placeholder replaced by its value, in one pass (a value that holds a
// placeholder's name stays as it is). Braces around anything else stay as
// typed. Only whole characters are matched.
Text fill_placeholders(const Text& text, const PlaceholderValues& values);

Text date_text(std::chrono::year_month_day date);
std::chrono::year_month_day local_today();

// The current contents of the boxes, and the date given.
PlaceholderValues placeholder_values(HostServices& host, std::chrono::year_month_day today);

} // namespace library
