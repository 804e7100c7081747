#pragma once
// The main window as data: its own properties and every control on it. The
// Qt window is built by walking this table; tests walk it against the live
// widgets. Names and captions are UTF-8 here; captions use CR LF.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace window {

enum class Kind {
    TabControl,
    TabPage,
    GroupBox,
    Label,
    PushButton,
    LineEdit,      // edit box, one line
    MultiLineEdit, // edit box, several lines, no scroll bars
    Hyperlink,
    HtmlViewer,
};

// Left and top are measured from the parent: the window's client area, the
// tab control's outer corner (above the tabs) for controls on a tab page, or
// the group box's corner for controls in a group box. Tab pages have no place
// of their own.
struct Place {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct Style {
    int font_px = 0; // character height in pixels; 0 keeps the default font
    bool bold = false;
    bool red = false;
    bool word_wrap = false;
};

struct ControlEntry {
    std::string name;
    Kind kind;
    std::string parent; // "" for the window itself
    Place place;
    std::string caption; // caption or initial content
    bool visible = true;
    Style style = {};
    std::string address; // hyperlinks and HTML viewers; may be empty
};

// Every control. A parent comes before its children. Among the children of
// one parent, a later entry lies in front of an earlier one; tab pages are in
// the order of their tabs.
const std::vector<ControlEntry>& control_table();

// Null when no control has that name.
const ControlEntry* find_control(std::string_view name);

// Whether pressing the control with the left mouse button does something:
// every hyperlink (it opens its address or runs a handler) and the label 标签4.
bool reacts_to_press(const ControlEntry& entry);

// Whether the control reaches down to the bottom edge of the window's client
// area whatever its described height: the big box, described taller than the
// client area (its last lines would lie out of sight below the window), and
// the viewer at its place.
bool reaches_bottom_edge(const ControlEntry& entry);

// The control's place measured from the window's client area (group box and
// tab control corners added up), and the tab page it lies on ("" for none).
Place client_place(const ControlEntry& entry);
std::string_view page_of(const ControlEntry& entry);

// The character height the places were laid out for; labels use runs of
// blanks half as wide to leave room for the edit boxes lying over them.
inline constexpr int kLayoutFontPx = 12;

// How much of the label's right end a control lying in front of it covers
// (按钮3 over the end of 标签4): the label's caption has to end before it.
int covered_right_end(const ControlEntry& label);

inline constexpr int kWindowWidth = 750; // outer size, frame included
inline constexpr int kWindowHeight = 500;

// "Talvano微商工具箱 1.9    永久免费  " and the maker's web-site host.
std::string window_caption();

} // namespace window
