#pragma once
// Every text of the program is Chinese, so Qt's own texts are too, whatever
// the user's locale: the buttons of the message box, the context menus of the
// edit boxes and of the web views.

// Installs Qt's Chinese translations (from Qt's translations folder) and
// makes Chinese the default locale. Needs a QApplication; a second call does
// nothing. A missing catalogue leaves those texts in English.
void install_chinese_translations();
