#include "links/payment.hpp"

#include "app/settings.hpp"
#include "host/charset.hpp"
#include "links/link_texts.hpp"
#include "links/percent_escape.hpp"
#include "links/places.hpp"

namespace links {
namespace {

constexpr ControlName kAccountBox = "邮箱";
constexpr ControlName kAmountBox = "金额";
constexpr ControlName kNoteBox = "说明";
constexpr ControlName kAddressBox = "链接";
constexpr ControlName kOpenLabel = "标签4";

}  // namespace

Text PercentEncodeBytes(const Text& text)
{
    Text encoded;
    encoded.reserve(text.size() * 3);
    for (unsigned char byte : text)
        append_percent_escape(encoded, byte);
    return encoded;
}

Text BuildPaymentAddress(HostServices& host)
{
    const Text note = PercentEncodeBytes(host.get_content(kNoteBox));
    const Text account = host.get_content(kAccountBox);
    const Text amount = host.get_content(kAmountBox);

    Text address;
    address.reserve(PaymentAddressScheme.size() + PaymentPageHost.size() + PaymentAccountKey.size() +
                    account.size() + PaymentAmountKey.size() + amount.size() +
                    PaymentNoteKey.size() + note.size());
    address += PaymentAddressScheme;
    address += PaymentPageHost;
    address += PaymentAccountKey;
    address += account;
    address += PaymentAmountKey;
    address += amount;
    address += PaymentNoteKey;
    address += note;
    return address;
}

void generate_payment_address(HostServices& host)
{
    host.set_content(kAddressBox, BuildPaymentAddress(host));
    // Copy what the box really holds, so the clipboard matches what is shown.
    host.set_clipboard_text(host.get_content(kAddressBox));
    host.set_content(kOpenLabel, gbk(PaymentCopiedCaption));
}

void open_payment_address(HostServices& host)
{
    host.open_url(BuildPaymentAddress(host));
}

void open_short_address_page(HostServices& host)
{
    host.open_url(Text(ShortAddressPage));
}

void save_payment_settings(HostServices& host)
{
    save_settings(host, kPaymentSettings);
}

}  // namespace links
