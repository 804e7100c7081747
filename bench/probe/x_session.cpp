#include "probe/x_session.hpp"

#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>

#include <climits>
#include <csignal>
#include <stdexcept>

namespace {

volatile std::sig_atomic_t stop_requested = 0;

// Windows of other clients come and go while the probe looks at them; a
// request on one that is gone must not end the probe.
int ignore_x_error(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

double milliseconds(Clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

void stop_on_signals()
{
    auto stop = [](int) { stop_requested = 1; };
    std::signal(SIGINT, stop);
    std::signal(SIGTERM, stop);
}

XSession::XSession()
{
    display_ = XOpenDisplay(nullptr);
    if (!display_)
        throw std::runtime_error("cannot open the X display (is DISPLAY set?)");
    XSetErrorHandler(ignore_x_error);
    // The programs the probe starts must not inherit its connection.
    fcntl(ConnectionNumber(display_), F_SETFD, FD_CLOEXEC);
    root_ = DefaultRootWindow(display_);
    int error_base = 0;
    int major = 0;
    int minor = 0;
    if (!XDamageQueryExtension(display_, &damage_event_base_, &error_base))
        throw std::runtime_error("the X server has no DAMAGE extension");
    if (!XFixesQueryExtension(display_, &fixes_event_base_, &error_base))
        throw std::runtime_error("the X server has no XFIXES extension");
    int event_base = 0;
    if (!XTestQueryExtension(display_, &event_base, &error_base, &major, &minor))
        throw std::runtime_error("the X server has no XTEST extension");
    own_window_ = XCreateSimpleWindow(display_, root_, -10, -10, 1, 1, 0, 0, 0);
    XSelectInput(display_, own_window_, PropertyChangeMask);
    // Every new top-level window of any client is announced here, and the
    // answers to pings come back here.
    XSelectInput(display_, root_, SubstructureNotifyMask | StructureNotifyMask);
    XSync(display_, False);
}

XSession::~XSession()
{
    XDestroyWindow(display_, own_window_);
    XCloseDisplay(display_);
}

Atom XSession::atom(const char* name) const
{
    return XInternAtom(display_, name, False);
}

std::optional<WindowProperty> XSession::read_property(Window window, Atom name, Atom type,
                                                      bool remove) const
{
    WindowProperty property;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, window, name, 0, LONG_MAX / 4, remove ? True : False, type,
                           &property.type, &property.format, &count, &after, &data) != Success)
        return std::nullopt;
    if (data && property.format == 8)
        property.bytes.assign(reinterpret_cast<const char*>(data), count);
    else if (data && property.format == 32)
        property.numbers.assign(reinterpret_cast<const long*>(data),
                                reinterpret_cast<const long*>(data) + count);
    if (data)
        XFree(data);
    return property;
}

int XSession::add_standing_handler(Handler handler)
{
    standing_.emplace(next_handler_id_, std::move(handler));
    return next_handler_id_++;
}

void XSession::remove_standing_handler(int id)
{
    standing_.erase(id);
}

void XSession::set_ticker(Clock::duration interval, std::function<void()> tick)
{
    tick_interval_ = interval;
    tick_ = interval > Clock::duration::zero() ? std::move(tick) : nullptr;
    next_tick_ = Clock::now() + interval;
}

bool XSession::dispatch(const XEvent& event, const Handler& until)
{
    for (const auto& [id, handler] : standing_)
        handler(event);
    return until && until(event);
}

bool XSession::wait(Clock::time_point deadline, const Handler& until)
{
    XFlush(display_);
    while (true) {
        if (stop_requested)
            throw std::runtime_error("stopped by a signal");
        while (XPending(display_) > 0) {
            XEvent event;
            XNextEvent(display_, &event);
            event_time_ = Clock::now();
            if (dispatch(event, until))
                return true;
        }
        const auto now = Clock::now();
        if (tick_ && now >= next_tick_) {
            tick_();
            XFlush(display_);
            next_tick_ = now + tick_interval_;
            continue;
        }
        if (now >= deadline)
            return false;
        const Clock::time_point wake = tick_ ? std::min(deadline, next_tick_) : deadline;
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(wake - now).count();
        poll(&fd, 1, static_cast<int>(left));
    }
}

void XSession::pump_until(Clock::time_point deadline)
{
    wait(deadline, {});
}
