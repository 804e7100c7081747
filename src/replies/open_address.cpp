#include "replies/open_address.hpp"

#include "host/charset.hpp"
#include "replies/reply_texts.hpp"
#include "replies/show_reply.hpp"

bool open_address(HostServices& host, const Text& address)
{
    if (host.open_url(address))
        return true;
    ShowNotice(host, gbk(kOpenFailedNotice));
    return false;
}
