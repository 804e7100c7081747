#pragma once
// The QR-code tool: the code of a text, drawn on this machine and shown in
// the HTML viewer; and a notice pointing to a URL-shortening page.
#include "host/host_services.hpp"

namespace links {

// The notice of 按钮1生成短网址, as shown in 编辑框0.
Text ShortAddressNoticeText();

// 按钮1: the viewer shows the QR code of 编辑框1 (its UTF-8 form, exactly as
// typed) in place of 编辑框0; a text too long for a QR code is answered by a
// notice in 编辑框0 instead, and the viewer is left as it was.
void show_qr_code(HostServices& host);
// 按钮1生成短网址: shows the notice, then copies the shortening page's address.
void show_short_address_notice(HostServices& host);

} // namespace links
