#pragma once
// A D-Bus session bus of the test's own (dbus-daemon) with the stand-in for
// the desktop's portal on it (tests/tools/qt_portal_stand_in.cpp), or none:
// the real portal needs a whole desktop. The program under test reaches it
// through the bus's address (DBUS_SESSION_BUS_ADDRESS), the in-process tests
// through a connection of their own; the calls it got are read back.
#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <optional>

class PrivatePortal {
public:
    enum class Mode { Allow, Refuse, Silent, Missing };

    // `trigger`: the desktop's words for a key it binds (by default the
    // trigger the program preferred; empty: it binds none).
    explicit PrivatePortal(Mode mode, std::optional<QString> trigger = std::nullopt);
    ~PrivatePortal();
    PrivatePortal(const PrivatePortal&) = delete;
    PrivatePortal& operator=(const PrivatePortal&) = delete;

    // The bus runs and, unless Missing, the stand-in owns the portal's name.
    bool ready() const { return ready_; }
    const QString& address() const { return address_; }
    // A connection of the test's process to the bus.
    QDBusConnection connection() const;

    // Waits (events handled meanwhile) until a call starting with `prefix`
    // has come, then gives it whole; empty when none comes.
    QString wait_for_call(const QString& prefix);
    // Every call reported so far, in order: "RemoteDesktop.Start", ...
    QStringList calls();
    // The seller presses the bound key.
    void press_bound_key();
    // The seller takes the leave to type back in the desktop's settings.
    void revoke_keyboard();

private:
    void read_calls();
    void control(const QString& method);

    QProcess bus_;
    QProcess portal_;
    QString address_;
    QString connection_name_;
    QStringList calls_;
    bool ready_ = false;
};
