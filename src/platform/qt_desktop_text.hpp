#pragma once
// The crossing between the program's texts (GBK, CR LF) and the desktop's
// (QString, LF): every widget caption, edit box content and clipboard text
// passes through here.
#include <QString>
#include <string_view>

#include "host/text.hpp"

// CR LF and a lone CR become LF.
QString to_desktop_text(const Text& text);

// LF becomes CR LF (an existing CR LF stays one break; a lone CR becomes CR LF).
Text from_desktop_text(const QString& text);

// A UTF-8 text of the program's own (a caption of a dialog it makes).
QString ui_text(std::string_view utf8);
