#pragma once
// The focus handed back on X after a pick: the window that was active when
// the picker was asked for is noted, and after the pick the window manager
// is asked to make it active again. The paste waits until it is, and has
// the keyboard: a Ctrl+V sent sooner would land wherever the focus fell
// when the picker closed, the program's own window as like as not.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>
#include <functional>
#include <memory>

class QTimer;

class X11FocusReturn : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    // Nothing when the program does not show on X.
    static std::unique_ptr<X11FocusReturn> make();
    ~X11FocusReturn() override;
    X11FocusReturn(const X11FocusReturn&) = delete;
    X11FocusReturn& operator=(const X11FocusReturn&) = delete;

    // Notes the window active now; `time` is the X time of the key press
    // that asked for the picker (0 when it came otherwise).
    void note(std::uint32_t time);
    // Asks for the noted window to be made active again, then calls `then`
    // with true once it is and holds the keyboard, or with false when it
    // cannot be within `bound_ms` (closed meanwhile, or none was noted).
    void give_back(int bound_ms, std::function<void(bool)> then);

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override;

private:
    X11FocusReturn() = default;
    std::uint32_t active_window() const;
    // The awaited window is active and holds the keyboard.
    bool is_back() const;
    bool has_keyboard(std::uint32_t window) const;
    void settle(bool back);

    std::uint32_t root_ = 0;
    std::uint32_t active_atom_ = 0;
    std::uint32_t noted_ = 0;
    std::uint32_t time_ = 0;
    // The window waited for and what to do then; no wait when empty.
    std::uint32_t awaited_ = 0;
    std::uint32_t events_before_ = 0; // what this client asked of it before
    std::function<void(bool)> then_;
    QTimer* bound_ = nullptr;
};
