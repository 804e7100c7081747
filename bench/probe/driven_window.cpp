#include "probe/driven_window.hpp"

#include <X11/keysym.h>

#include <stdexcept>

#include "probe/control_places.hpp"
#include "probe/x_input.hpp"

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr auto kStartLimit = seconds(60);
// Time for a program to finish its start (the web engine's helpers included)
// before it is driven, the same for the program and its floor.
constexpr auto kStartTime = seconds(3);
// A window that has drawn nothing for this long has finished drawing.
constexpr auto kQuiet = milliseconds(100);
constexpr auto kSettleLimit = seconds(10);
constexpr auto kHandleLimit = seconds(60);

} // namespace

DrivenWindow::DrivenWindow(XSession& x, const std::vector<std::string>& argv,
                           Clock::duration ping_every)
    : x_(x), program_(x, argv)
{
    const Clock::time_point t0 = program_.started();
    if (!program_.wait_mapped(t0 + kStartLimit))
        throw std::runtime_error(argv.front() + " showed no window");
    const bool pinging = ping_every != Clock::duration::zero();
    if (pinging) {
        program_.take_longest_ping_wait();
        x_.set_ticker(ping_every, [this] { program_.send_ping(); });
    }
    x_.pump_until(t0 + kStartTime);
    settle();
    if (pinging) {
        x_.set_ticker({}, {});
        longest_ping_while_starting_ = program_.take_longest_ping_wait();
    }
    program_.client_origin(origin_x_, origin_y_);
}

void DrivenWindow::settle()
{
    program_.settle(kQuiet, Clock::now() + kSettleLimit);
}

void DrivenWindow::show_page_of(std::string_view control)
{
    click(first_page_line_edit());
    wait_handled();
    for (int page = 0; page < page_index(control); ++page) {
        press_chord(x_, {XK_Control_L, XK_Tab});
        wait_handled();
    }
}

Clock::time_point DrivenWindow::click(std::string_view control)
{
    const Point centre = control_centre(control);
    move_pointer(x_, origin_x_ + centre.x, origin_y_ + centre.y);
    settle();
    press_left_button(x_);
    if (!program_.sync(Clock::now() + kHandleLimit))
        throw std::runtime_error("the program no longer answers");
    settle();
    const Clock::time_point released = Clock::now();
    release_left_button(x_);
    return released;
}

std::optional<Clock::time_point> DrivenWindow::wait_handled()
{
    const auto handled = program_.sync(Clock::now() + kHandleLimit);
    if (!handled)
        return std::nullopt;
    program_.settle(kQuiet, *handled + kSettleLimit);
    return std::max(*handled, program_.last_drawn());
}
