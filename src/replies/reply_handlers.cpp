#include "app/handlers.hpp"
#include "host/charset.hpp"
#include "replies/reply_texts.hpp"
#include "replies/show_reply.hpp"

namespace {

void press_reply_button(HostServices& host, const ReplyEntry& entry)
{
    switch (entry.action) {
    case ReplyAction::Reply:
        ShowReply(host, gbk(entry.text));
        break;
    case ReplyAction::Notice:
        ShowNotice(host, gbk(entry.text));
        break;
    case ReplyAction::NoticeThenCopy:
        ShowNotice(host, gbk(entry.text));
        host.set_clipboard_text(gbk(entry.copied));
        break;
    }
}

}  // namespace

void register_reply_handlers(HandlerRegistry& registry)
{
    for (std::span<const ReplyEntry> set : reply_sets())
        for (const ReplyEntry& entry : set)
            registry.add(entry.control,
                         [&entry](HostServices& host) { press_reply_button(host, entry); });
}
