#pragma once
// The picker's key on Wayland, where a program may not grab keys: the
// desktop's GlobalShortcuts portal binds it for the program (the seller's
// key from 配置.ini offered as the preferred one; the desktop may ask the
// seller or choose another) and says when it is pressed. Where the portal is
// missing or refuses, nothing is bound and `toolbox --pick`, bound in the
// desktop's own settings, opens the picker as before.
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>

class GlobalShortcutsPortal : public QObject {
    Q_OBJECT
public:
    enum class State { Asking, Bound, Unavailable };

    // Asks at once, offering `trigger` ("CTRL+ALT+k"; none when empty);
    // `bound_ms` is how long each answer is waited for.
    GlobalShortcutsPortal(QDBusConnection bus, QString trigger, int bound_ms);

    State state() const { return state_; }
    // Once bound, the desktop's words for the key it bound ("Ctrl+Alt+K"),
    // which may be another than the one offered; empty when it bound none.
    const QString& trigger_described() const { return described_; }

signals:
    // The seller pressed the bound key; the desktop's activation token, for
    // the window it opens to get the focus (empty when it gave none).
    void activated(const QString& activation_token);
    void state_changed(GlobalShortcutsPortal::State state);

private slots:
    void on_activated(const QDBusObjectPath& session, const QString& shortcut, qulonglong time,
                      const QVariantMap& options);

private:
    void bind(const QString& session);
    void settle(State state);

    QDBusConnection bus_;
    QString trigger_;
    int bound_ms_;
    QString session_;
    QString described_;
    State state_ = State::Asking;
};
