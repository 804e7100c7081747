#include "app/handlers.hpp"
#include "host/charset.hpp"
#include "replies/reply_texts.hpp"
#include "replies/show_reply.hpp"

void register_reply_handlers(HandlerRegistry& registry)
{
    for (std::span<const ReplyEntry> set : reply_sets())
        for (const ReplyEntry& entry : set)
            registry.add(entry.control,
                         [&entry](HostServices& host) {
                             perform_reply(host, entry.action, gbk(entry.text), gbk(entry.copied));
                         });
}
