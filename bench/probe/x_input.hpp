#pragma once
// Input as a user gives it, through the X server (XTEST): pointer moves,
// button presses and key chords reach whichever window is under the pointer
// or has the focus, exactly as real ones do.
#include <X11/X.h>

#include <initializer_list>

#include "probe/x_session.hpp"

void move_pointer(XSession& x, int root_x, int root_y);
void press_left_button(XSession& x);
void release_left_button(XSession& x);
// Presses the keys in order and releases them in reverse order.
void press_chord(XSession& x, std::initializer_list<KeySym> keys);
