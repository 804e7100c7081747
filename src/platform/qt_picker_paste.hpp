#pragma once
// The paste after a pick where the program types through the desktop: the
// keys must reach the chat, so they are sent once the picker has given the
// keyboard back. Where nothing may type, or the keyboard does not come back
// soon, the reply stays on the clipboard and the picker says so.
#include <functional>

class PickerWindow;

// How long the desktop may take to hand the keyboard back to the window
// that had it before the picker.
inline constexpr int kFocusBackMs = 1000;

// `paste` sends Ctrl+V and says whether anything may type for the program.
void paste_after_each_pick(PickerWindow& picker, std::function<bool()> paste);
