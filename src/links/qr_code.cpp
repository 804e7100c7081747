#include "links/qr_code.hpp"

#include <string>

#include "host/charset.hpp"
#include "links/link_texts.hpp"
#include "links/percent_escape.hpp"
#include "places/public_places.hpp"
#include "replies/show_reply.hpp"
#include "window/control_names.hpp"

namespace links {
namespace {

// Long enough for the service's image to arrive before the viewer is shown.
constexpr int kImageWaitMs = 1200;

bool is_unreserved(unsigned char byte)
{
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
           byte == '~';
}

}  // namespace

Text QrRequestAddress(const Text& text)
{
    const std::string utf8 = to_desktop(text);
    Text address;
    address.reserve(places::QrRequestScheme.size() + places::QrServiceHost.size() + places::QrRequestPath.size() +
                    utf8.size() * 3);
    address += places::QrRequestScheme;
    address += places::QrServiceHost;
    address += places::QrRequestPath;
    for (unsigned char byte : utf8) {
        if (is_unreserved(byte))
            address += static_cast<char>(byte);
        else
            append_percent_escape(address, byte);
    }
    return address;
}

Text ShortAddressNoticeText()
{
    return join_pieces(ShortAddressNotice);
}

void show_qr_code(HostServices& host)
{
    host.set_viewer_address(control::超文本浏览框1, QrRequestAddress(host.get_content(control::编辑框1)));
    host.sleep_ms(kImageWaitMs);
    host.set_visible(control::超文本浏览框1, true);
    host.set_visible(control::编辑框0, false);
}

void show_short_address_notice(HostServices& host)
{
    ShowNotice(host, ShortAddressNoticeText());
    host.set_clipboard_text(Text(places::ShortAddressPage));
}

}  // namespace links
