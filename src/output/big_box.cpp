#include "output/big_box.hpp"

#include "window/control_names.hpp"

void ShowNotice(HostServices& host, const Text& text)
{
    host.set_visible(control::编辑框0, true);
    host.set_content(control::编辑框0, text);
}

void ShowReply(HostServices& host, const Text& text)
{
    ShowNotice(host, text);
    // Copy what the box really holds, not the constant, so that the clipboard
    // always matches what the user sees.
    const Text shown = host.get_content(control::编辑框0);
    host.set_clipboard_text(shown);
}

void show_text(HostServices& host, TextAction action, const Text& text, const Text& copied)
{
    switch (action) {
    case TextAction::Reply: ShowReply(host, text); break;
    case TextAction::Notice: ShowNotice(host, text); break;
    case TextAction::NoticeThenCopy:
        ShowNotice(host, text);
        host.set_clipboard_text(copied);
        break;
    }
}
