#include "probe/launched_program.hpp"

#include <X11/Xatom.h>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include "probe/process_tree.hpp"

namespace {

// The _NET_WM_PID of a window; 0 when it has none.
pid_t window_pid(XSession& x, Window window)
{
    const std::optional<WindowProperty> pid =
        x.read_property(window, x.atom("_NET_WM_PID"), XA_CARDINAL);
    return pid && pid->numbers.size() == 1 ? static_cast<pid_t>(pid->numbers[0]) : 0;
}

// The child of the root window that holds `window` (a window manager's frame).
Window top_level_of(XSession& x, Window window)
{
    while (true) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(x.display(), window, &root, &parent, &children, &count))
            return window;
        if (children)
            XFree(children);
        if (parent == root || parent == 0)
            return window;
        window = parent;
    }
}

bool alive(pid_t pid)
{
    return kill(pid, 0) == 0;
}

} // namespace

LaunchedProgram::LaunchedProgram(XSession& x, const std::vector<std::string>& argv) : x_(x)
{
    // Orphans of the program (the web engine's helpers) become the probe's
    // children, so none is left behind unseen.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    handler_id_ = x_.add_standing_handler([this](const XEvent& event) { return handle(event); });
    x_.flush();

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    started_ = Clock::now();
    pid_ = fork();
    if (pid_ < 0)
        throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        execv(args[0], args.data());
        _exit(127);
    }
}

LaunchedProgram::~LaunchedProgram()
{
    if (!closed_)
        end_tree(std::chrono::seconds(0));
    for (const auto& [window, candidate] : candidates_)
        XDamageDestroy(x_.display(), candidate.damage);
    x_.remove_standing_handler(handler_id_);
    x_.flush();
}

bool LaunchedProgram::handle(const XEvent& event)
{
    Display* display = x_.display();
    if (event.type == CreateNotify && event.xcreatewindow.parent == x_.root()) {
        // A damage object made on a window already on screen reports the
        // whole window at once, which would pass for a first paint.
        const Window created = event.xcreatewindow.window;
        Candidate candidate{XDamageCreate(display, created, XDamageReportNonEmpty), false};
        XWindowAttributes attributes;
        candidate.created_unseen = XGetWindowAttributes(display, created, &attributes) &&
                                   attributes.map_state == IsViewable;
        candidates_.emplace(created, candidate);
        return true;
    }
    if (event.type == ReparentNotify && event.xreparent.event == x_.root() &&
        candidates_.contains(event.xreparent.window)) {
        framed_[top_level_of(x_, event.xreparent.parent)] = event.xreparent.window;
        return true;
    }
    if (event.type == MapNotify && event.xmap.event == x_.root() &&
        ((!window_ && !event.xmap.override_redirect) || want_next_window_)) {
        const auto frame = framed_.find(event.xmap.window);
        const Window shown = frame != framed_.end() ? frame->second : event.xmap.window;
        if (candidates_.contains(shown) && window_pid(x_, shown) == pid_) {
            window_ = shown;
            if (!first_window_)
                first_window_ = shown;
            want_next_window_ = false;
            mapped_at_ = x_.event_time();
            first_damage_ = {};
            first_paint_unseen_ = false;
        }
        return true;
    }
    // The answer to a ping comes back to the root window.
    if (event.type == ClientMessage && event.xclient.window == x_.root() &&
        event.xclient.message_type == x_.atom("WM_PROTOCOLS") &&
        event.xclient.data.l[0] == static_cast<long>(x_.atom("_NET_WM_PING"))) {
        const auto sent = unanswered_.find(event.xclient.data.l[1]);
        if (sent == unanswered_.end())
            return false;
        longest_ping_wait_ = std::max(longest_ping_wait_, x_.event_time() - sent->second);
        answered_token_ = sent->first;
        pong_at_ = x_.event_time();
        unanswered_.erase(sent);
        return true;
    }
    if (event.type == x_.damage_event_base() + XDamageNotify && window_) {
        const auto& notify = reinterpret_cast<const XDamageNotifyEvent&>(event);
        const Candidate& watched = candidates_.at(window_);
        if (notify.damage != watched.damage)
            return false;
        if (first_damage_ == Clock::time_point()) {
            first_damage_ = x_.event_time();
            first_paint_unseen_ = watched.created_unseen;
        }
        last_damage_ = x_.event_time();
        // Emptied, so that the next drawing is reported again.
        XDamageSubtract(display, notify.damage, None, None);
        return true;
    }
    return false;
}

bool LaunchedProgram::wait_mapped(Clock::time_point deadline)
{
    return window_ || x_.wait(deadline, [this](const XEvent&) { return window_ != 0; });
}

bool LaunchedProgram::wait_next_window(Clock::time_point deadline)
{
    want_next_window_ = true;
    return x_.wait(deadline, [this](const XEvent&) { return !want_next_window_; });
}

void LaunchedProgram::watch(Window window)
{
    window_ = window;
    // Drawn on while unwatched, its damage was left unreported: emptied, so
    // that its next drawing is reported again.
    XDamageSubtract(x_.display(), candidates_.at(window).damage, None, None);
    x_.flush();
}

bool LaunchedProgram::wait_first_paint(Clock::time_point deadline)
{
    auto painted = [this] { return first_damage_ != Clock::time_point(); };
    const bool seen = painted() || x_.wait(deadline, [&](const XEvent&) { return painted(); });
    return seen && !first_paint_unseen_;
}

std::optional<Clock::time_point> LaunchedProgram::sync(Clock::time_point deadline)
{
    std::optional<Clock::time_point> answered;
    for (int i = 0; i < 3; ++i)
        if (!(answered = ping(deadline)))
            break;
    return answered;
}

void LaunchedProgram::send_protocol(Window window, const char* protocol, long first, long second)
{
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = x_.atom("WM_PROTOCOLS");
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(x_.atom(protocol));
    message.xclient.data.l[1] = first;
    message.xclient.data.l[2] = second;
    XSendEvent(x_.display(), window, False, NoEventMask, &message);
}

long LaunchedProgram::sent_ping()
{
    // The token tells the probe's pings apart from the window manager's.
    send_protocol(window_, "_NET_WM_PING", ++ping_token_, static_cast<long>(window_));
    unanswered_.emplace(ping_token_, Clock::now());
    return ping_token_;
}

void LaunchedProgram::send_ping()
{
    sent_ping();
    x_.flush();
}

Clock::duration LaunchedProgram::take_longest_ping_wait()
{
    Clock::duration longest = longest_ping_wait_;
    for (const auto& [token, sent] : unanswered_)
        longest = std::max(longest, Clock::now() - sent);
    longest_ping_wait_ = {};
    return longest;
}

std::optional<Clock::time_point> LaunchedProgram::ping(Clock::time_point deadline)
{
    const long token = sent_ping();
    if (x_.wait(deadline, [&](const XEvent&) { return answered_token_ == token; }))
        return pong_at_;
    return std::nullopt;
}

void LaunchedProgram::settle(Clock::duration quiet, Clock::time_point deadline)
{
    while (Clock::now() < deadline) {
        const Clock::time_point seen = last_damage_;
        if (!x_.wait(std::min(Clock::now() + quiet, deadline),
                     [&](const XEvent&) { return last_damage_ != seen; }))
            return;
    }
}

void LaunchedProgram::client_origin(int& x, int& y) const
{
    Window child = 0;
    XTranslateCoordinates(x_.display(), window_, x_.root(), 0, 0, &x, &y, &child);
}

int LaunchedProgram::terminate(Clock::duration grace)
{
    kill(pid_, SIGTERM);
    end_tree(grace);
    return exit_status_;
}

int LaunchedProgram::close(Clock::duration grace)
{
    if (first_window_) {
        send_protocol(first_window_, "WM_DELETE_WINDOW", CurrentTime, 0);
        x_.flush();
    }
    end_tree(grace);
    return exit_status_;
}

void LaunchedProgram::end_tree(Clock::duration grace)
{
    closed_ = true;
    const std::vector<pid_t> tree = process_tree(pid_);
    const Clock::time_point deadline = Clock::now() + grace;
    // Reaps every child that has ended: the program and, as their reaper,
    // the orphans it left.
    auto any_alive = [&] {
        int status = 0;
        for (pid_t ended; (ended = waitpid(-1, &status, WNOHANG)) > 0;)
            if (ended == pid_)
                exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        for (const pid_t p : tree)
            if (alive(p))
                return true;
        return false;
    };
    while (any_alive() && Clock::now() < deadline)
        x_.pump_until(Clock::now() + std::chrono::milliseconds(5));
    if (any_alive()) {
        if (grace > Clock::duration::zero())
            std::fprintf(stderr, "probe: process %d and its tree did not end in time; killed\n",
                         static_cast<int>(pid_));
        for (const pid_t p : tree)
            kill(p, SIGKILL);
        while (any_alive())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
