#include "links/shop.hpp"

#include "links/address_parts.hpp"
#include "links/link_texts.hpp"
#include "places/public_places.hpp"
#include "links/open_address.hpp"
#include "output/big_box.hpp"
#include "window/control_names.hpp"

namespace links {

Text BuildShopAddress(const Text& code, std::string_view suffix)
{
    Text address;
    address.reserve(places::ShopAddressScheme.size() + code.size() + suffix.size());
    address += places::ShopAddressScheme;
    address += code;
    address += suffix;
    return address;
}

void open_shop(HostServices& host, std::string_view suffix)
{
    const Text code = host.get_content(control::优惠代码);
    if (!fits_host_label(code)) {
        ShowNotice(host, join_pieces(PromotionCodeRefusedNotice));
        return;
    }
    const Text address = BuildShopAddress(code, suffix);
    open_address(host, address);
    host.set_clipboard_text(address);
}

} // namespace links
