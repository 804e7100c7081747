#pragma once
// The journal copy assistant: rewrites the text of the large box with the
// seller's three phrase pairs and footer, copies and pastes it, and saves
// the seven boxes to the settings file. A press that works on the large box
// brings it in front of the HTML viewer sharing its place.
#include "host/host_services.hpp"
#include "window/handler_registry.hpp"

namespace journal {

// The text rewritten with the seller's three phrase pairs and footer as they
// stand in the assistant's boxes: what 替换 makes of the large box's text.
Text rewrite_with_phrases(HostServices& host, const Text& text);
// Replaces each old phrase by its new phrase (pairs in order, Latin letters
// matched in any case, at most 200 per pair and press), then appends the footer.
void replace_phrases(HostServices& host);
// The large box's text onto the clipboard.
void copy_text(HostServices& host);
// The clipboard's text replaces the large box's whole text (empty clipboard: empty box).
void paste_text(HostServices& host);
} // namespace journal

// Binds the assistant's four buttons; 保存日志配置 saves the seven boxes.
void register_journal_handlers(HandlerRegistry& registry);
