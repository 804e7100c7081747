#include "replies/show_reply.hpp"

void ShowNotice(HostServices& host, const Text& text)
{
    host.set_visible(kReplyBox, true);
    host.set_content(kReplyBox, text);
}

void ShowReply(HostServices& host, const Text& text)
{
    ShowNotice(host, text);
    // Copy what the box really holds, not the constant, so that the clipboard
    // always matches what the user sees.
    const Text shown = host.get_content(kReplyBox);
    host.set_clipboard_text(shown);
}

void perform_reply(HostServices& host, ReplyAction action, const Text& text, const Text& copied)
{
    switch (action) {
    case ReplyAction::Reply:
        ShowReply(host, text);
        break;
    case ReplyAction::Notice:
        ShowNotice(host, text);
        break;
    case ReplyAction::NoticeThenCopy:
        ShowNotice(host, text);
        host.set_clipboard_text(copied);
        break;
    }
}
