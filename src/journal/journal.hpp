#pragma once
// The journal copy assistant: rewrites the text of the large box with the
// seller's three phrase pairs and footer, copies and pastes it, and saves
// the seven boxes to the settings file.
#include "host/host_services.hpp"

namespace journal {

// Replaces each old phrase by its new phrase (pairs in order, Latin letters
// matched in any case, at most 200 per pair and press), then appends the footer.
void replace_phrases(HostServices& host);
// The large box's text onto the clipboard.
void copy_text(HostServices& host);
// The clipboard's text replaces the large box's whole text (empty clipboard: empty box).
void paste_text(HostServices& host);
// The seven boxes to the section of the journal settings, in their fixed order.
void save_settings(HostServices& host);

}  // namespace journal
