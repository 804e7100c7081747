#include "library/reply_handlers.hpp"

#include "library/use_reply.hpp"
#include "replies/reply_texts.hpp"

// Each button uses its reply as the seller's library has it.
void register_reply_handlers(HandlerRegistry& registry)
{
    for (std::span<const ReplyEntry> set : reply_sets())
        for (const ReplyEntry& entry : set)
            registry.add(entry.control, [control = entry.control](HostServices& host) {
                library::press_reply_button(host, control);
            });
}
