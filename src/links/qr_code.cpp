#include "links/qr_code.hpp"

#include "links/link_texts.hpp"
#include "places/public_places.hpp"
#include "output/big_box.hpp"
#include "window/control_names.hpp"

namespace links {

Text ShortAddressNoticeText()
{
    return join_pieces(ShortAddressNotice);
}

void show_qr_code(HostServices& host)
{
    if (!host.show_qr_code(control::超文本浏览框1, host.get_content(control::编辑框1))) {
        ShowNotice(host, join_pieces(QrTextTooLongNotice));
        return;
    }
    host.set_visible(control::超文本浏览框1, true);
    host.set_visible(control::编辑框0, false);
}

void show_short_address_notice(HostServices& host)
{
    ShowNotice(host, ShortAddressNoticeText());
    host.set_clipboard_text(Text(places::ShortAddressPage));
}

} // namespace links
