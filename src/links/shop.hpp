#pragma once
// The seller's own shop address: the promotion code as the first label of
// the shop's host name.
#include <array>
#include <string_view>

#include "places/maker_places.hpp"
#include "host/host_services.hpp"
#include "window/control_names.hpp"

namespace links {

// "http://", the code byte for byte as typed, and the shop's suffix
// ("." + domain + "/").
Text BuildShopAddress(const Text& code, std::string_view suffix);

struct ShopButton {
    ControlName control;
    std::string_view suffix;
};

// One button per product line.
inline constexpr std::array<ShopButton, 3> ShopButtons{{
    {control::按钮19, maker::kSlimmingShopSuffix},
    {control::按钮20, maker::kAcneShopSuffix},
    {control::按钮21, maker::kBreastCareShopSuffix},
}};

// Opens the shop of the code in 优惠代码, then copies the same address; a
// code that is no host name label is refused with a notice instead.
void open_shop(HostServices& host, std::string_view suffix);

} // namespace links
