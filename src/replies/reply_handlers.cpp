#include "replies/reply_handlers.hpp"

#include "host/charset.hpp"
#include "replies/reply_texts.hpp"

void register_reply_handlers(HandlerRegistry& registry)
{
    for (std::span<const ReplyEntry> set : reply_sets())
        for (const ReplyEntry& entry : set)
            registry.add(entry.control,
                         [&entry](HostServices& host) {
                             show_text(host, entry.action, gbk(entry.text), gbk(entry.copied));
                         });
}
