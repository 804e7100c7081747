#include "platform/qt_x11_focus_return.hpp"

#include <QGuiApplication>
#include <QTimer>
#include <cstdlib>
#include <optional>
#include <utility>
#include <xcb/xcb.h>

namespace {

// The source of an activation request that a pager makes on the seller's
// behalf: window managers honour it without weighing focus stealing, as the
// seller asked for the window with the picker's key.
constexpr std::uint32_t kAskedBySeller = 2;
// What the program listens to on the window waited for: the keyboard
// coming to it, and its end.
constexpr std::uint32_t kWatchedEvents =
    XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

xcb_connection_t* connection()
{
    auto* native =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return native ? native->connection() : nullptr;
}

// The events this client has asked for on `window`; nothing when the window
// is gone.
std::optional<std::uint32_t> events_asked(xcb_connection_t* x, std::uint32_t window)
{
    xcb_generic_error_t* error = nullptr;
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), &error);
    free(error);
    if (!reply)
        return std::nullopt;
    const std::uint32_t mask = reply->your_event_mask;
    free(reply);
    return mask;
}

void ask_events(xcb_connection_t* x, std::uint32_t window, std::uint32_t mask)
{
    // A window that ended meanwhile makes an error that says nothing new.
    free(xcb_request_check(
        x, xcb_change_window_attributes_checked(x, window, XCB_CW_EVENT_MASK, &mask)));
}

} // namespace

std::unique_ptr<X11FocusReturn> X11FocusReturn::make()
{
    xcb_connection_t* x = connection();
    if (!x)
        return nullptr;
    std::unique_ptr<X11FocusReturn> focus(new X11FocusReturn);
    focus->root_ = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const char name[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, sizeof name - 1, name), nullptr);
    if (!atom)
        return nullptr;
    focus->active_atom_ = atom->atom;
    free(atom);
    // The window manager says on the root which window it made active.
    const std::optional<std::uint32_t> root_events = events_asked(x, focus->root_);
    if (root_events && (*root_events & XCB_EVENT_MASK_PROPERTY_CHANGE) == 0)
        ask_events(x, focus->root_, *root_events | XCB_EVENT_MASK_PROPERTY_CHANGE);
    focus->bound_ = new QTimer(focus.get());
    focus->bound_->setSingleShot(true);
    connect(focus->bound_, &QTimer::timeout, focus.get(),
            [back = focus.get()] { back->settle(back->is_back()); });
    QCoreApplication::instance()->installNativeEventFilter(focus.get());
    return focus;
}

X11FocusReturn::~X11FocusReturn()
{
    if (awaited_ != 0)
        ask_events(connection(), awaited_, events_before_);
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

void X11FocusReturn::note(std::uint32_t time)
{
    noted_ = active_window();
    time_ = time;
}

void X11FocusReturn::give_back(int bound_ms, std::function<void(bool)> then)
{
    if (awaited_ != 0)
        settle(false);
    xcb_connection_t* x = connection();
    const std::optional<std::uint32_t> before =
        noted_ == 0 ? std::nullopt : events_asked(x, noted_);
    if (!before) {
        then(false); // none noted, or closed since
        return;
    }
    awaited_ = noted_;
    events_before_ = *before;
    then_ = std::move(then);
    ask_events(x, awaited_, events_before_ | kWatchedEvents);

    xcb_client_message_event_t activate{};
    activate.response_type = XCB_CLIENT_MESSAGE;
    activate.format = 32;
    activate.window = awaited_;
    activate.type = active_atom_;
    activate.data.data32[0] = kAskedBySeller;
    activate.data.data32[1] = time_;
    xcb_send_event(x, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&activate));
    xcb_flush(x);
    // Still active, and never left by the keyboard, it changes nothing the
    // program would hear of.
    if (is_back())
        settle(true);
    else
        bound_->start(bound_ms);
}

bool X11FocusReturn::nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/)
{
    if (awaited_ == 0 || type != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7F) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* changed = static_cast<const xcb_property_notify_event_t*>(message);
        if (changed->window == root_ && changed->atom == active_atom_ && is_back())
            settle(true);
        break;
    }
    case XCB_FOCUS_IN:
        if (is_back())
            settle(true);
        break;
    case XCB_DESTROY_NOTIFY:
        if (static_cast<const xcb_destroy_notify_event_t*>(message)->window == awaited_)
            settle(false);
        break;
    default: break;
    }
    return false;
}

std::uint32_t X11FocusReturn::active_window() const
{
    xcb_connection_t* x = connection();
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        x, xcb_get_property(x, 0, root_, active_atom_, XCB_ATOM_WINDOW, 0, 1), nullptr);
    std::uint32_t window = 0;
    if (reply && xcb_get_property_value_length(reply) == sizeof window)
        window = *static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    free(reply);
    return window;
}

bool X11FocusReturn::is_back() const
{
    return awaited_ != 0 && active_window() == awaited_ && has_keyboard(awaited_);
}

bool X11FocusReturn::has_keyboard(std::uint32_t window) const
{
    xcb_connection_t* x = connection();
    xcb_get_input_focus_reply_t* focus =
        xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr);
    std::uint32_t at = focus ? focus->focus : XCB_NONE;
    free(focus);
    // A program may give the keyboard to a window inside its own.
    while (at != window && at != XCB_NONE && at != XCB_INPUT_FOCUS_POINTER_ROOT && at != root_) {
        xcb_generic_error_t* error = nullptr;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(x, xcb_query_tree(x, at), &error);
        free(error);
        at = tree ? tree->parent : XCB_NONE;
        free(tree);
    }
    return at == window;
}

void X11FocusReturn::settle(bool back)
{
    bound_->stop();
    ask_events(connection(), std::exchange(awaited_, 0), events_before_);
    if (std::function<void(bool)> then = std::exchange(then_, nullptr))
        then(back);
}
