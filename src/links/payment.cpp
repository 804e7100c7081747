#include "links/payment.hpp"

#include "settings/settings.hpp"
#include "host/charset.hpp"
#include "links/address_parts.hpp"
#include "links/link_texts.hpp"
#include "links/percent_escape.hpp"
#include "places/public_places.hpp"
#include "links/open_address.hpp"
#include "output/big_box.hpp"
#include "window/control_names.hpp"

namespace links {
namespace {

// The account and the amount go into the address as typed, so each must fit
// there; when one does not, the seller is told which and nothing is built.
bool inputs_fit(HostServices& host)
{
    const Pieces* refusal = nullptr;
    if (!fits_query_value(host.get_content(control::邮箱)))
        refusal = &PaymentAccountRefusedNotice;
    else if (!fits_query_value(host.get_content(control::金额)))
        refusal = &PaymentAmountRefusedNotice;
    if (refusal)
        ShowNotice(host, join_pieces(*refusal));
    return refusal == nullptr;
}

} // namespace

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
    const Text note = PercentEncodeBytes(host.get_content(control::说明));
    const Text account = host.get_content(control::邮箱);
    const Text amount = host.get_content(control::金额);

    Text address;
    address.reserve(places::PaymentAddressScheme.size() + places::PaymentPageHost.size() +
                    places::PaymentAccountKey.size() + account.size() +
                    places::PaymentAmountKey.size() + amount.size() +
                    places::PaymentNoteKey.size() + note.size());
    address += places::PaymentAddressScheme;
    address += places::PaymentPageHost;
    address += places::PaymentAccountKey;
    address += account;
    address += places::PaymentAmountKey;
    address += amount;
    address += places::PaymentNoteKey;
    address += note;
    return address;
}

void generate_payment_address(HostServices& host)
{
    if (!inputs_fit(host))
        return;
    host.set_content(control::链接, BuildPaymentAddress(host));
    // Copy what the box really holds, so the clipboard matches what is shown.
    host.set_clipboard_text(host.get_content(control::链接));
    host.set_content(control::标签4, gbk(PaymentCopiedCaption));
}

void open_payment_address(HostServices& host)
{
    if (!inputs_fit(host))
        return;
    open_address(host, BuildPaymentAddress(host));
}

void open_short_address_page(HostServices& host)
{
    open_address(host, Text(places::ShortAddressPage));
}

void save_payment_settings(HostServices& host)
{
    save_settings(host, SettingGroup::Payment);
}

} // namespace links
