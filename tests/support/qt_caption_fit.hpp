#pragma once
// Every caption shown in a window measured against its control, as the
// control draws it now: labels and hyperlinks, push buttons (a caption may
// wrap where the button wraps it), check boxes, group titles, tab titles and
// the text of one-line edit boxes.
#include <string>
#include <vector>

class AppFixture;
class QWidget;

// One line for each caption, among the controls of `window` that are seen
// now, that does not fit its control: the control's name, the room its
// caption needs and the room it has. Empty when every caption fits.
std::vector<std::string> captions_cut(const QWidget& window);

// captions_cut over every page of the started program's window, its one-line
// edit boxes holding their described contents (the empty promotion code a
// code of seven characters, as sellers' codes are), and again once 标签4
// shows its caption after a payment address was made.
std::vector<std::string> every_caption_cut(AppFixture& program);
