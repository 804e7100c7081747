// A stand-in for the desktop's portal service, for the tests of the picker's
// key and paste on Wayland (the real portal needs a whole desktop): on the
// session bus of DBUS_SESSION_BUS_ADDRESS it owns the portal's name and
// answers the GlobalShortcuts and RemoteDesktop methods the program calls,
// through Request objects and their Response signal, as the portal does.
//
//   qt_portal_stand_in allow|refuse|silent [TRIGGER]
//
// allow grants everything; refuse grants the sessions but the seller says no
// (Response 1) to binding the key and to the keyboard; silent answers each
// method with its request and then never a Response. A bound key is
// answered with TRIGGER as the desktop's words for it (by default the
// trigger the program preferred; empty: the desktop bound none). Prints "ready" once the
// name is owned, then one line per call: the method and what the program
// asked. The method Activate of the interface example.PortalStandIn presses
// the bound key: the Activated signal of the last key session, with an
// activation token. The method Revoke ends the last keyboard session, as the
// desktop does when the seller takes the permission back.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <cstdio>
#include <optional>

namespace {

constexpr const char* kService = "org.freedesktop.portal.Desktop";
constexpr const char* kPath = "/org/freedesktop/portal/desktop";
constexpr const char* kShortcuts = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* kRemoteDesktop = "org.freedesktop.portal.RemoteDesktop";

void say(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The caller's part of a request or session path.
QString caller_element(const QDBusMessage& message)
{
    QString sender = message.service().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return sender;
}

// One shortcut as BindShortcuts takes and answers it: (sa{sv}).
struct Shortcut {
    QString id;
    QVariantMap properties;
};

QDBusArgument& operator<<(QDBusArgument& argument, const Shortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, Shortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(Shortcut)

namespace {

// "id preferred_trigger" of each shortcut.
QStringList shortcuts_asked(const QList<Shortcut>& shortcuts)
{
    QStringList asked;
    for (const Shortcut& shortcut : shortcuts)
        asked << shortcut.id + QLatin1Char(' ') +
                     shortcut.properties.value(QStringLiteral("preferred_trigger")).toString();
    return asked;
}

class Portal : public QDBusVirtualObject {
public:
    Portal(QString mode, std::optional<QString> trigger)
        : mode_(std::move(mode)), trigger_(std::move(trigger))
    {
    }

    QString introspect(const QString& /*path*/) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& bus) override
    {
        const QString interface = message.interface();
        const QString member = message.member();
        const QVariantList arguments = message.arguments();
        if (interface == QLatin1String("example.PortalStandIn") &&
            member == QLatin1String("Activate")) {
            if (shortcut_session_.isEmpty()) {
                bus.send(
                    message.createErrorReply(QDBusError::Failed, QStringLiteral("no key bound")));
                return true;
            }
            QDBusMessage activated = QDBusMessage::createSignal(
                QLatin1String(kPath), QLatin1String(kShortcuts), QStringLiteral("Activated"));
            activated << QVariant::fromValue(QDBusObjectPath(shortcut_session_))
                      << QStringLiteral("pick") << qulonglong(0)
                      << QVariantMap{{QStringLiteral("activation_token"),
                                      QStringLiteral("stand-in-activation")}};
            // Before the answer: whoever asked sees the signal come first.
            bus.send(activated);
            bus.send(message.createReply());
            return true;
        }
        if (interface == QLatin1String("example.PortalStandIn") &&
            member == QLatin1String("Revoke")) {
            bus.send(QDBusMessage::createSignal(keyboard_session_,
                                                QStringLiteral("org.freedesktop.portal.Session"),
                                                QStringLiteral("Closed")));
            bus.send(message.createReply());
            return true;
        }
        if (interface != QLatin1String(kShortcuts) && interface != QLatin1String(kRemoteDesktop))
            return false;
        const QString name = interface.section(QLatin1Char('.'), -1) + QLatin1Char('.') + member;
        if (member == QLatin1String("NotifyKeyboardKeysym") && arguments.size() == 4) {
            say(name +
                QStringLiteral(" %1 %2").arg(arguments[2].toInt()).arg(arguments[3].toUInt()));
            if (!message.isReplyRequired())
                return true;
            bus.send(message.createReply());
            return true;
        }
        if (arguments.isEmpty())
            return false;
        const auto options = qdbus_cast<QVariantMap>(arguments.last());
        QString asked;
        QList<Shortcut> shortcuts;
        if (member == QLatin1String("BindShortcuts") && arguments.size() == 4) {
            shortcuts = qdbus_cast<QList<Shortcut>>(arguments[1]);
            asked = shortcuts_asked(shortcuts).join(QLatin1Char(';'));
        }
        if (member == QLatin1String("SelectDevices"))
            asked = QStringLiteral("types=%1 persist_mode=%2 restore_token=%3")
                        .arg(options.value(QStringLiteral("types")).toUInt())
                        .arg(options.value(QStringLiteral("persist_mode")).toUInt())
                        .arg(options.value(QStringLiteral("restore_token")).toString());
        say(asked.isEmpty() ? name : name + QLatin1Char(' ') + asked);

        const QString request = QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2")
                                    .arg(caller_element(message),
                                         options.value(QStringLiteral("handle_token")).toString());
        bus.send(message.createReply(QVariant::fromValue(QDBusObjectPath(request))));
        if (mode_ == QLatin1String("silent"))
            return true;
        const bool asks_seller =
            member == QLatin1String("BindShortcuts") || member == QLatin1String("Start");
        const uint code = mode_ == QLatin1String("refuse") && asks_seller ? 1 : 0;
        QVariantMap results;
        if (member == QLatin1String("CreateSession")) {
            const QString session =
                QStringLiteral("/org/freedesktop/portal/desktop/session/%1/%2")
                    .arg(caller_element(message),
                         options.value(QStringLiteral("session_handle_token")).toString());
            results.insert(QStringLiteral("session_handle"), session);
            (interface == QLatin1String(kShortcuts) ? shortcut_session_ : keyboard_session_) =
                session;
        }
        if (member == QLatin1String("BindShortcuts") && code == 0) {
            for (Shortcut& shortcut : shortcuts)
                shortcut.properties = {
                    {QStringLiteral("trigger_description"),
                     trigger_.value_or(
                         shortcut.properties.value(QStringLiteral("preferred_trigger"))
                             .toString())}};
            results.insert(QStringLiteral("shortcuts"), QVariant::fromValue(shortcuts));
        }
        if (member == QLatin1String("Start") && code == 0) {
            results.insert(QStringLiteral("devices"), uint(1));
            results.insert(QStringLiteral("restore_token"),
                           QStringLiteral("stand-in-token-%1").arg(++starts_));
        }
        QDBusMessage response = QDBusMessage::createSignal(
            request, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        response << code << results;
        bus.send(response);
        return true;
    }

private:
    QString mode_;
    std::optional<QString> trigger_;
    QString shortcut_session_;
    QString keyboard_session_;
    int starts_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode != QLatin1String("allow") && mode != QLatin1String("refuse") &&
        mode != QLatin1String("silent")) {
        std::fputs("usage: qt_portal_stand_in allow|refuse|silent [TRIGGER]\n", stderr);
        return 2;
    }
    qDBusRegisterMetaType<Shortcut>();
    qDBusRegisterMetaType<QList<Shortcut>>();
    Portal portal(mode, argc > 2 ? std::optional(QString::fromLocal8Bit(argv[2])) : std::nullopt);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerVirtualObject(QLatin1String(kPath), &portal) ||
        !bus.registerService(QLatin1String(kService))) {
        std::fputs("qt_portal_stand_in: the session bus or the portal's name is not to be had\n",
                   stderr);
        return 1;
    }
    say(QStringLiteral("ready"));
    return QCoreApplication::exec();
}
