#include "replies/reply_buttons.hpp"

#include "replies/reply_texts.hpp"

void register_reply_buttons(HandlerRegistry& registry, const ReplyPress& press)
{
    for (std::span<const ReplyEntry> set : reply_sets())
        for (const ReplyEntry& entry : set)
            registry.add(entry.control, [press, button = entry.control](HostServices& host) {
                press(host, button);
            });
}
