#include "support/qt_private_portal.hpp"

#include <QDBusMessage>
#include <QProcessEnvironment>
#include <QTest>
#include <cstdlib>

#include "test_places.hpp"

namespace {

constexpr int kPatienceMs = 20000;

// The stand-in beside the tests that run on a display of their own, else
// where the build made it.
QString stand_in_program()
{
    const char* beside = std::getenv("PORTAL_STAND_IN");
    return QString::fromLocal8Bit(beside != nullptr ? beside : PORTAL_STAND_IN);
}

QString mode_word(PrivatePortal::Mode mode)
{
    switch (mode) {
    case PrivatePortal::Mode::Allow: return QStringLiteral("allow");
    case PrivatePortal::Mode::Refuse: return QStringLiteral("refuse");
    case PrivatePortal::Mode::Silent: return QStringLiteral("silent");
    case PrivatePortal::Mode::Missing: break;
    }
    return {};
}

} // namespace

PrivatePortal::PrivatePortal(Mode mode, std::optional<QString> trigger)
{
    bus_.start(QStringLiteral("dbus-daemon"),
               {QStringLiteral("--session"), QStringLiteral("--nofork"),
                QStringLiteral("--print-address")});
    if (!bus_.waitForStarted() ||
        !QTest::qWaitFor([this] { return bus_.canReadLine(); }, kPatienceMs))
        return;
    address_ = QString::fromUtf8(bus_.readLine()).trimmed();
    connection_name_ = QStringLiteral("private portal %1").arg(address_);
    if (mode == Mode::Missing) {
        ready_ = connection().isConnected();
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
    portal_.setProcessEnvironment(environment);
    portal_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments = {mode_word(mode)};
    if (trigger)
        arguments << *trigger;
    portal_.start(stand_in_program(), arguments);
    ready_ = portal_.waitForStarted() &&
             QTest::qWaitFor([this] { return portal_.canReadLine(); }, kPatienceMs) &&
             portal_.readLine().trimmed() == "ready";
}

PrivatePortal::~PrivatePortal()
{
    if (!connection_name_.isEmpty())
        QDBusConnection::disconnectFromBus(connection_name_);
    for (QProcess* process : {&portal_, &bus_}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(kPatienceMs))
            process->kill();
        process->waitForFinished();
    }
}

QDBusConnection PrivatePortal::connection() const
{
    return QDBusConnection::connectToBus(address_, connection_name_);
}

void PrivatePortal::read_calls()
{
    while (portal_.canReadLine())
        calls_ << QString::fromUtf8(portal_.readLine()).trimmed();
}

QStringList PrivatePortal::calls()
{
    read_calls();
    return calls_;
}

QString PrivatePortal::wait_for_call(const QString& prefix)
{
    QString found;
    const bool came = QTest::qWaitFor(
        [&] {
            read_calls();
            for (const QString& call : calls_)
                if (call.startsWith(prefix)) {
                    found = call;
                    return true;
                }
            return false;
        },
        kPatienceMs);
    return came ? found : QString();
}

void PrivatePortal::control(const QString& method)
{
    connection().call(
        QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"),
                                       QStringLiteral("/org/freedesktop/portal/desktop"),
                                       QStringLiteral("example.PortalStandIn"), method));
}

void PrivatePortal::press_bound_key()
{
    control(QStringLiteral("Activate"));
}

void PrivatePortal::revoke_keyboard()
{
    control(QStringLiteral("Revoke"));
}
