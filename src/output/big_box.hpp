#pragma once
// The big box on the right as the place where a text reaches the seller:
// shown there (ShowNotice), or shown and copied to the clipboard (ShowReply).
// Replies and links alike write through here; neither touches the HTML
// viewer that shares the box's place.
#include "host/host_services.hpp"

// Makes the box visible, writes the text into it, reads the box back and puts
// what it holds on the clipboard (replacing whatever the clipboard held, also
// when the box reads back empty). A clipboard failure is ignored.
void ShowReply(HostServices& host, const Text& text);

// Makes the box visible and writes the text into it; the clipboard keeps
// what it held.
void ShowNotice(HostServices& host, const Text& text);

// The ways a fixed text of a button reaches the user.
enum class TextAction {
    Reply,          // ShowReply
    Notice,         // ShowNotice
    NoticeThenCopy, // ShowNotice, then `copied` put on the clipboard as it is
};

void show_text(HostServices& host, TextAction action, const Text& text, const Text& copied = {});
