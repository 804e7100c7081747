#include "links/link_handlers.hpp"
#include "links/fixed_links.hpp"
#include "links/payment.hpp"
#include "links/qr_code.hpp"
#include "links/shop.hpp"
#include "window/control_names.hpp"

void register_link_handlers(HandlerRegistry& registry)
{
    registry.add(control::按钮31生成收款地址, links::generate_payment_address);
    registry.add(control::标签4, links::open_payment_address);
    registry.add(control::按钮31, links::open_short_address_page);
    registry.add(control::按钮3, links::save_payment_settings);

    for (const links::ShopButton& shop : links::ShopButtons)
        registry.add(shop.control, [suffix = shop.suffix](HostServices& host) {
            links::open_shop(host, suffix);
        });

    registry.add(control::按钮1, links::show_qr_code);
    registry.add(control::按钮1生成短网址, links::show_short_address_notice);

    for (const links::FixedLink& link : links::fixed_links())
        registry.add(link.control,
                     [&link](HostServices& host) { links::run_fixed_link(host, link); });
}
