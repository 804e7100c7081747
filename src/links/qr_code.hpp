#pragma once
// The QR-code tool: the image of a text, drawn by a web service and shown in
// the HTML viewer; and a notice pointing to a URL-shortening page.
#include "host/host_services.hpp"

namespace links {

// The request to the QR service for the text. The service reads its query as
// UTF-8, so the GBK text is turned into UTF-8 and every byte that is not
// unreserved (A-Z a-z 0-9 - . _ ~) is percent-encoded: blanks, "&", "#", "+",
// line breaks and Chinese characters all reach the image as they were typed.
Text QrRequestAddress(const Text& text);

// The notice of 按钮1生成短网址, as shown in 编辑框0.
Text ShortAddressNoticeText();

// 按钮1: loads the QR image of 编辑框1 into the viewer, waits for it, then
// shows the viewer in place of 编辑框0.
void show_qr_code(HostServices& host);
// 按钮1生成短网址: shows the notice, then copies the shortening page's address.
void show_short_address_notice(HostServices& host);

}  // namespace links
