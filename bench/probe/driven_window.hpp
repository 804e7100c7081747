#pragma once
// A started program's window driven as a user drives it, through XTEST at the
// places of the window's control table. Both the program and its plain-Qt
// floor are driven the same way.
#include <string>
#include <string_view>
#include <vector>

#include "probe/launched_program.hpp"

class DrivenWindow {
public:
    // Starts the program and returns once its window is shown, the program
    // has had `kStartTime` to finish starting and the window has stopped drawing.
    // With `ping_every`, the window is pinged that often from its mapping on,
    // as a window manager pings it.
    DrivenWindow(XSession& x, const std::vector<std::string>& argv,
                 Clock::duration ping_every = Clock::duration::zero());

    // The longest a ping waited for its answer while the program started.
    Clock::duration longest_ping_while_starting() const { return longest_ping_while_starting_; }

    LaunchedProgram& program() { return program_; }

    // Brings the page holding the control to the front: a click into an edit
    // box of the first page, then Ctrl+Tab once per page.
    void show_page_of(std::string_view control);

    // A click on the control: the pointer is moved there and the button
    // pressed, and once the window has handled and drawn that, released. Push
    // buttons act on the release: its time is returned.
    Clock::time_point click(std::string_view control);

    // When the window had done what the last click asked: the program had
    // handled it (LaunchedProgram::sync) and drawn what it changed (the last
    // drawing before a quiet while, if it came later).
    std::optional<Clock::time_point> wait_handled();

    // Returns when the window has not drawn for a short while.
    void settle();

private:
    XSession& x_;
    LaunchedProgram program_;
    int origin_x_ = 0;
    int origin_y_ = 0;
    Clock::duration longest_ping_while_starting_{};
};
