#pragma once
// A program started by a probe and watched from outside, through the X server
// only: its top-level window is the first window shown that is not
// override-redirect and whose _NET_WM_PID is the program's; its drawing is
// seen through DAMAGE on that window.
//
// All is seen from the root window, so nothing depends on how fast the probe
// reacts: a window manager reparents the window into a frame (ReparentNotify
// on the root), and the window is on screen when that frame is mapped
// (MapNotify on the root); without one, when the window itself is.
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "probe/x_session.hpp"

class LaunchedProgram {
public:
    // Forks and executes argv (argv[0] a path), its output thrown away. The
    // probe becomes the reaper of the program's whole tree.
    LaunchedProgram(XSession& x, const std::vector<std::string>& argv);
    // Ends the program's tree if it still runs.
    ~LaunchedProgram();
    LaunchedProgram(const LaunchedProgram&) = delete;
    LaunchedProgram& operator=(const LaunchedProgram&) = delete;

    pid_t pid() const { return pid_; }
    Clock::time_point started() const { return started_; }

    // Waits for the MapNotify of the top-level window; false at the deadline.
    bool wait_mapped(Clock::time_point deadline);
    Window window() const { return window_; }
    Clock::time_point mapped_at() const { return mapped_at_; }

    // Waits for a window of the program to be mapped after this call (a
    // dialog it opened, or a popup: override-redirect windows count here; one
    // hidden and shown again counts too) and watches that one from then on:
    // its drawing, its first paint after this mapping, the pings; false at
    // the deadline.
    bool wait_next_window(Clock::time_point deadline);
    // Watches a window of the program seen before once more (a window that a
    // dialog over it has handed back to): its drawing, and the pings from now on.
    void watch(Window window);

    // Waits for the first drawing on the window after its mapping; false also
    // when the probe could not see it (the window was already on screen when
    // the probe began to watch it, on a very busy machine).
    bool wait_first_paint(Clock::time_point deadline);
    Clock::time_point painted_at() const { return first_damage_; }

    // Returns once the window has drawn nothing for `quiet` (or at the deadline).
    void settle(Clock::duration quiet, Clock::time_point deadline);
    // When the window last drew.
    Clock::time_point last_drawn() const { return last_damage_; }

    // Returns once the program has handled all input the X server sent it
    // before this call (its handlers included); returns the time of that.
    // The program answers _NET_WM_PING as soon as its event loop reads it, but
    // hands the input read in the same turn to its widgets only in the next
    // turn, where a ping read in that turn may again be answered first. So the
    // probe pings three times, each after the answer to the last: the third is
    // read at the earliest in the turn after the one that ran the handlers.
    std::optional<Clock::time_point> sync(Clock::time_point deadline);

    // Pings the window without waiting for the answer, as a window manager
    // does to tell whether a window still answers.
    void send_ping();
    // The longest a ping waited for its answer since the last call (one still
    // unanswered counts up to now), and starts over.
    Clock::duration take_longest_ping_wait();

    // Where the window's client area starts on the screen.
    void client_origin(int& x, int& y) const;

    // Asks the program to end as logout does (SIGTERM), for a program that
    // shows no window to close, and waits up to `grace` as close() does.
    int terminate(Clock::duration grace);

    // Asks the first window to close as the window manager's close button does
    // (WM_DELETE_WINDOW) and waits up to `grace` for the program and every
    // process it started to end; then kills what is left. Returns the
    // program's exit status (-1 when it had to be killed).
    int close(Clock::duration grace);

private:
    bool handle(const XEvent& event);
    std::optional<Clock::time_point> ping(Clock::time_point deadline);
    long sent_ping(); // returns its token
    // A WM_PROTOCOLS message to the window, as a window manager sends it.
    void send_protocol(Window window, const char* protocol, long first, long second);
    void end_tree(Clock::duration grace);

    XSession& x_;
    int handler_id_ = 0;
    pid_t pid_ = 0;
    Clock::time_point started_;
    struct Candidate {
        Damage damage = 0;
        bool created_unseen = false; // already viewable when the probe looked: no first paint
    };
    std::map<Window, Candidate> candidates_; // top-level windows created since the start
    std::map<Window, Window> framed_;        // window manager's frame → candidate inside it
    Window window_ = 0;
    Clock::time_point mapped_at_;
    Clock::time_point first_damage_;
    bool first_paint_unseen_ = false;
    Clock::time_point last_damage_;
    Window first_window_ = 0; // the one closed by close()
    bool want_next_window_ = false;
    long ping_token_ = 0;
    std::map<long, Clock::time_point> unanswered_; // ping token → when it was sent
    Clock::duration longest_ping_wait_{};
    long answered_token_ = 0;
    Clock::time_point pong_at_;
    bool closed_ = false;
    int exit_status_ = -1;
};
