#pragma once
// A probe's own connection to the X display, apart from the program it
// watches: the extensions it uses (DAMAGE, XFIXES, XTEST), a small window of
// its own for selections, and one event loop with deadlines on the monotonic
// clock. Events are timed when the probe reads them.
#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <string>
#include <map>
#include <optional>
#include <vector>

using Clock = std::chrono::steady_clock;

// A window's property as read: its type, and its items as bytes (format 8)
// or as numbers (format 32, each held in a C long, as Xlib hands them).
struct WindowProperty {
    Atom type = None;
    int format = 0;
    std::string bytes;
    std::vector<long> numbers;
};

double milliseconds(Clock::duration d);

class XSession {
public:
    // Throws std::runtime_error when there is no display or an extension is missing.
    XSession();
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    Display* display() const { return display_; }
    Window root() const { return root_; }
    // An unmapped window of the probe: selection owner and requestor.
    Window own_window() const { return own_window_; }
    Atom atom(const char* name) const;
    // The whole property of the given type (any type by default), deleted
    // after reading when `remove`; nothing when the server refuses.
    std::optional<WindowProperty>
    read_property(Window window, Atom name, Atom type = AnyPropertyType, bool remove = false) const;
    int damage_event_base() const { return damage_event_base_; }
    int fixes_event_base() const { return fixes_event_base_; }

    // Returns true when `event` was this handler's business. Standing handlers
    // (the clipboard owner's, the window watcher's) see every event first.
    using Handler = std::function<bool(const XEvent& event)>;
    int add_standing_handler(Handler handler); // returns its id
    void remove_standing_handler(int id);

    // A task run every `interval` while the session waits (pings sent on and
    // on, as a window manager sends them); one at a time. An interval of zero
    // stops it.
    void set_ticker(Clock::duration interval, std::function<void()> tick);

    // Reads events until `until` accepts one (true) or the deadline passes (false).
    bool wait(Clock::time_point deadline, const Handler& until);
    // Reads events until the deadline, handing them to the standing handlers.
    void pump_until(Clock::time_point deadline);
    // When the event being handled was read.
    Clock::time_point event_time() const { return event_time_; }
    void flush() const { XFlush(display_); }

private:
    bool dispatch(const XEvent& event, const Handler& until);

    Display* display_ = nullptr;
    Window root_ = 0;
    Window own_window_ = 0;
    int damage_event_base_ = 0;
    int fixes_event_base_ = 0;
    std::map<int, Handler> standing_;
    int next_handler_id_ = 1;
    Clock::time_point event_time_;
    Clock::duration tick_interval_{};
    std::function<void()> tick_;
    Clock::time_point next_tick_;
};

// Set by SIGINT/SIGTERM; every wait gives up with an exception when it is.
void stop_on_signals();
