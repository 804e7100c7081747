#include "platform/qt_x11_keys.hpp"

#include <QGuiApplication>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <xcb/xcb.h>

namespace {

// A grab holds for one state of the modifiers; Caps Lock and Num Lock are
// modifiers too, and the key must work whatever their state.
constexpr std::uint16_t kLockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                        XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};

QNativeInterface::QX11Application* x11()
{
    return qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
}

std::uint16_t modifier_mask(const companion::Hotkey& hotkey)
{
    return (hotkey.ctrl ? XCB_MOD_MASK_CONTROL : 0) | (hotkey.alt ? XCB_MOD_MASK_1 : 0) |
           (hotkey.shift ? XCB_MOD_MASK_SHIFT : 0) | (hotkey.super ? XCB_MOD_MASK_4 : 0);
}

} // namespace

std::unique_ptr<X11Keys> X11Keys::make()
{
    QNativeInterface::QX11Application* native = x11();
    if (!native || !native->connection() || !native->display())
        return nullptr;
    std::unique_ptr<X11Keys> keys(new X11Keys);
    keys->root_ = xcb_setup_roots_iterator(xcb_get_setup(native->connection())).data->root;
    QCoreApplication::instance()->installNativeEventFilter(keys.get());
    return keys;
}

X11Keys::~X11Keys()
{
    ungrab();
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

X11Keys::Grab X11Keys::grab(const companion::Hotkey& hotkey)
{
    ungrab();
    QNativeInterface::QX11Application* native = x11();
    const KeySym symbol = XStringToKeysym(hotkey.key.c_str());
    const KeyCode keycode = symbol == NoSymbol ? 0 : XKeysymToKeycode(native->display(), symbol);
    if (keycode == 0)
        return Grab::NoSuchKey;
    xcb_connection_t* connection = native->connection();
    const std::uint16_t modifiers = modifier_mask(hotkey);
    bool taken = false;
    for (std::uint16_t locks : kLockMasks) {
        const xcb_void_cookie_t cookie =
            xcb_grab_key_checked(connection, 0, root_, modifiers | locks, keycode,
                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
            taken = true;
            free(error);
        }
    }
    keycode_ = keycode;
    modifiers_ = modifiers;
    if (taken) {
        ungrab();
        return Grab::Taken;
    }
    return Grab::Done;
}

void X11Keys::ungrab()
{
    QNativeInterface::QX11Application* native = x11();
    if (keycode_ == 0 || !native)
        return;
    for (std::uint16_t locks : kLockMasks)
        xcb_ungrab_key(native->connection(), keycode_, root_, modifiers_ | locks);
    xcb_flush(native->connection());
    keycode_ = 0;
}

bool X11Keys::paste()
{
    QNativeInterface::QX11Application* native = x11();
    Display* display = native ? native->display() : nullptr;
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    if (!display || !XTestQueryExtension(display, &event_base, &error_base, &major, &minor))
        return false;
    // The picker's release of the keyboard and the clipboard's new owner
    // reach the server first: Qt's requests and these share one connection.
    xcb_flush(native->connection());
    const KeyCode control = XKeysymToKeycode(display, XK_Control_L);
    const KeyCode v = XKeysymToKeycode(display, XK_v);
    XTestFakeKeyEvent(display, control, True, CurrentTime);
    XTestFakeKeyEvent(display, v, True, CurrentTime);
    XTestFakeKeyEvent(display, v, False, CurrentTime);
    XTestFakeKeyEvent(display, control, False, CurrentTime);
    XFlush(display);
    return true;
}

bool X11Keys::nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/)
{
    if (keycode_ == 0 || type != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7F) != XCB_KEY_PRESS)
        return false;
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    const std::uint16_t without_locks = key->state & ~(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2) & 0xFF;
    if (key->event != root_ || key->detail != keycode_ || without_locks != modifiers_)
        return false;
    emit pressed(key->time);
    return true;
}
