#pragma once
// The program's own widgets as a screen reader meets them: the main window is
// a window (announced with its caption), and pressable labels (the hyperlinks
// and 标签4) are links, named by their caption, with a press action that does
// what a click does.

// Registers these accessible forms; a second call does nothing.
void install_accessibility();
