#pragma once
// The payment-request address: Alipay's personal transfer form with the
// seller's account, amount and note filled in.
#include "host/host_services.hpp"

namespace links {

// Every byte of the text as "%" and two upper-case hex digits; nothing is
// passed through, so the result is three times as long as the text.
Text PercentEncodeBytes(const Text& text);

// The address for what 邮箱, 金额 and 说明 hold now: account and amount as
// typed, the note percent-encoded.
Text BuildPaymentAddress(HostServices& host);

// 按钮31生成收款地址: the address into 链接, onto the clipboard, and the
// label 标签4 tells that it was copied. An account or an amount that cannot
// stand in the address as typed is refused with a notice, here and in the
// open, and nothing is built, opened or copied.
void generate_payment_address(HostServices& host);
// 标签4 pressed: opens the address of the current inputs (not of 链接).
void open_payment_address(HostServices& host);
// 按钮31: opens the URL-shortening page; the address is pasted there by hand.
void open_short_address_page(HostServices& host);
// 按钮3: stores 邮箱, 金额 and 说明 in the settings file, in this order.
void save_payment_settings(HostServices& host);

} // namespace links
