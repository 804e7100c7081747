#pragma once
// Work the window does not need in order to show, done once it has shown.
#include <functional>

class QWidget;

// Runs `then` once, in the event loop's turn after `window` first painted
// itself (its picture flushed to the screen), so that such work (asking the
// session bus whether the desktop shows a tray) does not delay the seller's
// first sight of the window.
void after_first_paint(QWidget& window, std::function<void()> then);
