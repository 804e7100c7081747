#pragma once
// What a screen reader announces for each control of the window.
#include <string>

#include "window/control_table.hpp"

namespace window {

// A control's accessible name: its caption, with each run of blanks or line
// breaks read as one blank. An edit box is named by the label before it on
// its row: the label's words up to the box (a label with boxes lying over its
// blank runs names the k-th of them with its k-th run of words). The few
// controls with neither caption nor label have names of their own.
std::string accessible_name(const ControlEntry& entry);

// Whether the name is the control's caption, and so follows it when the
// caption changes (labels, hyperlinks, push buttons and group boxes).
bool named_by_caption(const ControlEntry& entry);

} // namespace window
