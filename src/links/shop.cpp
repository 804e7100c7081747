#include "links/shop.hpp"

#include "places/public_places.hpp"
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
    const Text address = BuildShopAddress(host.get_content(control::优惠代码), suffix);
    host.open_url(address);
    host.set_clipboard_text(address);
}

} // namespace links
