// Placeholders in a reply, filled in when it is copied.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/charset.hpp"
#include "library/placeholders.hpp"

using namespace library;

TEST(Placeholders, EachIsFilledOnceWhileOtherBracesStayAsTyped)
{
    const PlaceholderValues values{gbk("码{金额}"), "a@b.example", "9.90", "2026-12-31"};
    struct Case {
        std::string_view text;
        std::string_view filled;
    };
    const std::vector<Case> cases = {
        {"", ""},
        {"没有占位符", "没有占位符"},
        {"{优惠代码}", "码{金额}"}, // a value is not filled again
        {"{支付宝账户}{金额}{日期}", "a@b.example9.902026-12-31"},
        {"{金额}元，共{金额}元", "9.90元，共9.90元"},
        {"{运费} {金额 } {{金额}} {金额", "{运费} {金额 } {9.90} {金额"},
        {"{优惠代码\r\n}", "{优惠代码\r\n}"},
        // '{' as the second byte of 皗 starts no placeholder.
        {"皗金额}", "皗金额}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fill_placeholders(gbk(c.text), values), gbk(c.filled)) << c.text;
}

TEST(Placeholders, DateIsYearMonthDayWithLeadingZeros)
{
    using namespace std::chrono;
    EXPECT_EQ(date_text(year_month_day{year{2026}, month{3}, day{4}}), "2026-03-04");
    EXPECT_EQ(date_text(year_month_day{year{1999}, month{12}, day{31}}), "1999-12-31");
    EXPECT_TRUE(local_today().ok());
}
