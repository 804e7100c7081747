#include "platform/qt_keyring.hpp"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QEventLoop>
#include <QStringList>
#include <qt6keychain/keychain.h>

#include "places/maker_places.hpp"
#include "settings/settings_location.hpp"

namespace {

const QString kSecretService = QStringLiteral("org.freedesktop.secrets");

QString service()
{
    return QString::fromUtf8(maker::kProgramId.data(),
                             static_cast<qsizetype>(maker::kProgramId.size()));
}

// Runs the job to its end. Never the insecure fallback: a keyring that
// cannot keep a secret says so, and nothing is written in plain text.
void run(QKeychain::Job& job, const std::string& name)
{
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    job.setKey(QString::fromStdString(name));
    QEventLoop loop;
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    job.start();
    if (!finished)
        loop.exec();
}

} // namespace

team::SecretReading QtKeyring::read(const std::string& name) const
{
    QKeychain::ReadPasswordJob job(service());
    run(job, name);
    switch (job.error()) {
    case QKeychain::NoError: {
        const QByteArray data = job.binaryData();
        return {team::SecretStatus::Found, data.toStdString()};
    }
    case QKeychain::EntryNotFound: return {team::SecretStatus::Missing, {}};
    default: return {team::SecretStatus::Failed, {}};
    }
}

bool QtKeyring::write(const std::string& name, std::string_view secret)
{
    QKeychain::WritePasswordJob job(service());
    job.setBinaryData(QByteArray(secret.data(), static_cast<qsizetype>(secret.size())));
    run(job, name);
    return job.error() == QKeychain::NoError;
}

bool QtKeyring::remove(const std::string& name)
{
    QKeychain::DeletePasswordJob job(service());
    run(job, name);
    return job.error() == QKeychain::NoError || job.error() == QKeychain::EntryNotFound;
}

bool keyring_runs()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    if (bus.interface()->isServiceRegistered(kSecretService))
        return true;
    const QDBusReply<QStringList> activatable =
        bus.interface()->call(QStringLiteral("ListActivatableNames"));
    return activatable.isValid() && activatable.value().contains(kSecretService);
}

team::SecretKeeping desktop_secrets()
{
    return team::keep_secrets(keyring_runs() ? std::make_unique<QtKeyring>() : nullptr,
                              user_settings_folder());
}
