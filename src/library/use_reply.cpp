#include "library/use_reply.hpp"

#include "replies/show_reply.hpp"

namespace library {

void use_reply(HostServices& host, const Reply& reply, const PlaceholderValues& values)
{
    perform_reply(host, reply.action, fill_placeholders(reply.text, values),
                  fill_placeholders(reply.copied, values));
}

}  // namespace library
