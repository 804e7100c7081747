#include "links/open_address.hpp"

#include "links/link_texts.hpp"
#include "output/big_box.hpp"

bool open_address(HostServices& host, const Text& address)
{
    if (host.open_url(address))
        return true;
    ShowNotice(host, links::join_pieces(links::OpenFailedNotice));
    return false;
}
