#pragma once
// Where a control of the window lies, taken from the window's control table
// (the program cannot be asked): places are measured from the parent, and
// controls on a tab page from the tab control's outer corner, so a control's
// place in the window is the sum of its own and its ancestors' places.
#include <string_view>

struct Point {
    int x = 0;
    int y = 0;
};

// The centre of the control in the window's client area; throws for an
// unknown name.
Point control_centre(std::string_view name);

// The index of the tab page the control lies on (0 for the first page);
// -1 when it lies directly on the window.
int page_index(std::string_view name);

// The first one-line edit box of the first page: clicked to give that page
// the keyboard focus, from which Ctrl+Tab moves through the pages.
std::string_view first_page_line_edit();
