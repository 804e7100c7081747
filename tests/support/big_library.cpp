#include "support/big_library.hpp"

#include "host/charset.hpp"
#include "library/library_texts.hpp"

namespace big_library {

namespace {

// Words that make the texts differ, as a seller's replies do.
constexpr std::string_view kWords[] = {"减肥", "祛痘", "丰胸", "包邮", "优惠", "发货"};

std::string groups_of(std::size_t replies, std::string_view text_start, bool second_line)
{
    const std::string title_key = gbk(library::kTitleKey);
    const std::string text_key = gbk(library::kTextKey);
    const std::string used_key = gbk(library::kUsedKey);
    const std::string start = gbk(text_start);
    std::string out;
    out.reserve(replies * 64);
    for (std::size_t n = 0; n < replies; ++n) {
        const std::size_t number = n % kRepliesPerGroup + 1;
        const std::string key = std::to_string(number);
        if (number == 1)
            out.append(n == 0 ? "" : "\r\n").append("[").append(group_name(n)).append("]\r\n");
        out.append(title_key).append(key).append("=").append(title(n)).append("\r\n");
        out.append(text_key).append(key).append("=").append(start);
        out.append(gbk(kWords[n % std::size(kWords)])).append(std::to_string(n * 7919 % 100003));
        if (second_line)
            out.append("\\r\\n").append(gbk("亲，今天下单")).append(key);
        out.append("\r\n");
        if (second_line && n % 10 == 0)
            out.append(used_key)
                .append(key)
                .append("=")
                .append(std::to_string(n + 1))
                .append("\r\n");
    }
    return out;
}

} // namespace

std::string group_name(std::size_t n)
{
    return gbk("分组") + std::to_string(n / kRepliesPerGroup + 1);
}

std::string title(std::size_t n)
{
    return gbk("回复") + std::to_string(n + 1);
}

std::string library_file(std::size_t replies)
{
    return groups_of(replies, "您好", true);
}

std::string pack_file(std::size_t replies)
{
    return gbk(library::kPackFirstLine) + "\r\n" + groups_of(replies, "新的", false) + "\r\n" +
           gbk(library::kPackLastLine) + "\r\n";
}

} // namespace big_library
