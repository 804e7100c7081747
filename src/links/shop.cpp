#include "links/shop.hpp"

#include "links/places.hpp"

namespace links {

Text BuildShopAddress(const Text& code, std::string_view suffix)
{
    Text address;
    address.reserve(ShopAddressScheme.size() + code.size() + suffix.size());
    address += ShopAddressScheme;
    address += code;
    address += suffix;
    return address;
}

void open_shop(HostServices& host, std::string_view suffix)
{
    const Text address = BuildShopAddress(host.get_content("优惠代码"), suffix);
    host.open_url(address);
    host.set_clipboard_text(address);
}

}  // namespace links
