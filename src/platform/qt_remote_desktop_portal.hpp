#pragma once
// The picker's paste on Wayland, where a program may not type into another
// one: the desktop's RemoteDesktop portal gives the program a keyboard once
// the seller allowed it (the desktop asks the first time; the restore token
// it gives back, kept in 配置.ini, lets later starts in without asking), and
// the paste is a Ctrl+V on that keyboard. Until then, and where the portal is
// missing or refused, nothing may type for the program.
#include <QDBusConnection>
#include <QObject>
#include <QString>

class HostServices;

class RemoteDesktopPortal : public QObject {
    Q_OBJECT
public:
    enum class State { Asking, Ready, Unavailable };

    // Asks at once, offering the kept token; `bound_ms` is how long each
    // answer is waited for.
    RemoteDesktopPortal(HostServices& host, QDBusConnection bus, int bound_ms);

    State state() const { return state_; }

    // Ctrl+V to the window with the focus; false when nothing may type.
    bool paste();

signals:
    void state_changed(RemoteDesktopPortal::State state);

private slots:
    void on_closed();

private:
    void select_devices();
    void start();
    void keep_token(const QString& token);
    void settle(State state);
    void send_key(int keysym, bool pressed);

    HostServices& host_;
    QDBusConnection bus_;
    int bound_ms_;
    QString session_;
    State state_ = State::Asking;
};
