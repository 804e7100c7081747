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
