#include "update/update_check.hpp"

#include "host/charset.hpp"
#include "host/text_functions.hpp"
#include "update/update_texts.hpp"
#include "window/control_names.hpp"

namespace {

// The version for the offer: without control characters (a character of two
// bytes is taken whole, so its second byte is never mistaken for one), and
// cut short beyond kMaxShownVersionBytes.
Text shown_version(const Text& version)
{
    Text shown;
    for (std::size_t at = 0; at < version.size();) {
        const auto c = static_cast<unsigned char>(version[at]);
        const std::size_t length = c >= 0x80 ? 2 : 1;
        if (c >= 0x20 && c != 0x7F)
            shown.append(version, at, length);
        at += length;
    }
    if (shown.size() <= update::kMaxShownVersionBytes)
        return shown;
    return Text(whole_characters_within(shown, update::kMaxShownVersionBytes)) +
           gbk(update::kVersionCut);
}

} // namespace

Text text_between(const Text& text, const Text& before, const Text& after)
{
    const int length = text_len(text);
    const int p = find_text(text, before, std::nullopt, false);
    // Without the start marker there is nothing to take: the text before it
    // is not a version.
    if (p < 0)
        return {};
    const Text rest = mid_text(text, p + text_len(before), length);
    const int q = find_text(rest, after, std::nullopt, false);
    return mid_text(rest, 1, q - 1);
}

ReleaseNews read_release_page(const Text& page, const Bytes& body)
{
    using namespace update;

    ReleaseNews news{page, to_text(convert_encoding(body, kPageEncoding, kTextEncoding)), {}};
    news.latest_version = text_between(news.page_text, gbk(kVersionStart), gbk(kVersionEnd));
    return news;
}

void offer_update(HostServices& host, const ReleaseNews& news,
                  const std::function<void()>& before_leaving)
{
    using namespace update;

    const Text latest = trim_both(news.latest_version);
    // No network, a garbled page or a page without a version tells nothing
    // about a newer release: stay quiet rather than offer a download.
    if (latest.empty())
        return;
    const Text own = trim_both(host.get_content(control::标签0当前版));
    if (compare_texts(latest, own) == 0)
        return;

    const Text message =
        join_texts({gbk(kOfferBefore), shown_version(news.latest_version), gbk(kOfferAfter)});
    if (host.message_box(message, MessageButtons::YesNo, gbk(kOfferCaption)) != MessageAnswer::Yes)
        return;
    if (before_leaving)
        before_leaving();
    host.open_url(news.page);
    host.exit_program(0);
}
