#pragma once
// A warning in a box of its own that waits for nobody: the program runs on
// while it shows, and it is gone once closed.
class QString;
class QWidget;

// The box carries `window`'s title; with `owned`, it belongs to the window
// (found among its children, closed with it), else it stands alone.
void show_warning_box(QWidget& window, const QString& text, bool owned);
