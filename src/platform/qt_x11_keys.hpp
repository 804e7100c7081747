#pragma once
// The picker's key and paste on X: the key is grabbed on the root window, so
// it reaches the program whichever window has the focus, and the paste is a
// Ctrl+V made with XTEST, which goes to the window that has the focus.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>
#include <memory>
#include <vector>

#include "companion/hotkey.hpp"

class X11Keys : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Nothing when the program does not show on X.
    static std::unique_ptr<X11Keys> make();
    ~X11Keys() override;
    X11Keys(const X11Keys&) = delete;
    X11Keys& operator=(const X11Keys&) = delete;

    enum class Grab {
        Done,
        Taken,     // another program has the key
        NoSuchKey, // the keyboard has no such key
    };
    // Grabs the key in place of the one grabbed before; whatever the state
    // of Caps Lock and Num Lock.
    Grab grab(const companion::Hotkey& hotkey);

    // Ctrl+V to the window with the focus, after everything the program has
    // asked of the X server so far; false without XTEST.
    bool paste();

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

signals:
    // `time` is the press's X time.
    void pressed(std::uint32_t time);

private:
    X11Keys() = default;
    void ungrab();

    std::uint32_t root_ = 0;
    std::uint8_t keycode_ = 0;
    std::uint16_t modifiers_ = 0;
};
