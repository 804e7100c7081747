#include "probe/x_input.hpp"

#include <X11/extensions/XTest.h>

#include <vector>

void move_pointer(XSession& x, int root_x, int root_y)
{
    XTestFakeMotionEvent(x.display(), DefaultScreen(x.display()), root_x, root_y, CurrentTime);
    x.flush();
}

void press_left_button(XSession& x)
{
    XTestFakeButtonEvent(x.display(), Button1, True, CurrentTime);
    x.flush();
}

void release_left_button(XSession& x)
{
    XTestFakeButtonEvent(x.display(), Button1, False, CurrentTime);
    x.flush();
}

void press_chord(XSession& x, std::initializer_list<KeySym> keys)
{
    std::vector<KeyCode> codes;
    for (const KeySym key : keys)
        codes.push_back(XKeysymToKeycode(x.display(), key));
    for (const KeyCode code : codes)
        XTestFakeKeyEvent(x.display(), code, True, CurrentTime);
    for (auto it = codes.rbegin(); it != codes.rend(); ++it)
        XTestFakeKeyEvent(x.display(), *it, False, CurrentTime);
    x.flush();
}
