#include "platform/qt_remote_desktop_portal.hpp"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <X11/keysym.h>
#include <utility>

#include "companion/companion_texts.hpp"
#include "host/charset.hpp"
#include "host/host_services.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_portal_request.hpp"
#include "settings/settings.hpp"

namespace {

constexpr const char* kInterface = "org.freedesktop.portal.RemoteDesktop";
constexpr uint kKeyboard = 1;
// Kept until the seller takes the permission back in the desktop's settings.
constexpr uint kPersistUntilRevoked = 2;

QVariant session_path(const QString& session)
{
    return QVariant::fromValue(QDBusObjectPath(session));
}

} // namespace

RemoteDesktopPortal::RemoteDesktopPortal(HostServices& host, QDBusConnection bus, int bound_ms)
    : host_(host), bus_(std::move(bus)), bound_ms_(bound_ms)
{
    portal::ask(bus_,
                {QLatin1String(kInterface),
                 QStringLiteral("CreateSession"),
                 {},
                 {{QStringLiteral("session_handle_token"), portal::new_token()}}},
                bound_ms_, this, [this](portal::Answer answer, const QVariantMap& results) {
                    session_ = results.value(QStringLiteral("session_handle")).toString();
                    if (answer != portal::Answer::Granted || session_.isEmpty()) {
                        settle(State::Unavailable);
                        return;
                    }
                    // The desktop ends the session when the seller takes
                    // the permission back.
                    bus_.connect(QLatin1String(portal::kService), session_,
                                 QStringLiteral("org.freedesktop.portal.Session"),
                                 QStringLiteral("Closed"), this, SLOT(on_closed()));
                    select_devices();
                });
}

void RemoteDesktopPortal::select_devices()
{
    using namespace companion;
    QVariantMap options = {{QStringLiteral("types"), kKeyboard},
                           {QStringLiteral("persist_mode"), kPersistUntilRevoked}};
    const Text kept =
        host_.ini_read(SettingsPath(host_), gbk(kPasteGrantSection), gbk(kRestoreTokenKey));
    if (!kept.empty())
        options.insert(QStringLiteral("restore_token"), to_desktop_text(kept));
    portal::ask(bus_,
                {QLatin1String(kInterface),
                 QStringLiteral("SelectDevices"),
                 {session_path(session_)},
                 options},
                bound_ms_, this, [this](portal::Answer answer, const QVariantMap& /*results*/) {
                    if (answer != portal::Answer::Granted)
                        settle(State::Unavailable);
                    else
                        start();
                });
}

void RemoteDesktopPortal::start()
{
    portal::ask(bus_,
                {QLatin1String(kInterface),
                 QStringLiteral("Start"),
                 {session_path(session_), QString()},
                 {}},
                bound_ms_, this, [this](portal::Answer answer, const QVariantMap& results) {
                    const uint devices = results.value(QStringLiteral("devices")).toUInt();
                    if (answer != portal::Answer::Granted || (devices & kKeyboard) == 0) {
                        settle(State::Unavailable);
                        return;
                    }
                    keep_token(results.value(QStringLiteral("restore_token")).toString());
                    settle(State::Ready);
                });
}

void RemoteDesktopPortal::keep_token(const QString& token)
{
    using namespace companion;
    // Each token serves one start: the next start offers the new one.
    if (!token.isEmpty())
        host_.ini_write_in_order(
            SettingsPath(host_),
            {{gbk(kPasteGrantSection), gbk(kRestoreTokenKey), from_desktop_text(token)}},
            // Unkept, it costs only the desktop's question at the next start.
            [](bool /*written*/) {});
}

bool RemoteDesktopPortal::paste()
{
    if (state_ != State::Ready)
        return false;
    send_key(XK_Control_L, true);
    send_key(XK_v, true);
    send_key(XK_v, false);
    send_key(XK_Control_L, false);
    return true;
}

void RemoteDesktopPortal::send_key(int keysym, bool pressed)
{
    QDBusMessage message = QDBusMessage::createMethodCall(
        QLatin1String(portal::kService), QLatin1String(portal::kPath), QLatin1String(kInterface),
        QStringLiteral("NotifyKeyboardKeysym"));
    message.setArguments({session_path(session_), QVariantMap(), keysym, uint(pressed ? 1 : 0)});
    // In order on the one connection; no answer is awaited.
    bus_.send(message);
}

void RemoteDesktopPortal::on_closed()
{
    settle(State::Unavailable);
}

void RemoteDesktopPortal::settle(State state)
{
    state_ = state;
    emit state_changed(state);
}
