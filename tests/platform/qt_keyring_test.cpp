// The team's secrets in the desktop's keyring (a real gnome-keyring on a
// D-Bus session of the test's own) and, where no keyring runs, in files only
// the user can read; each step a new process, as the program after a restart.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "support/temp_dir.hpp"
#include "team/secret_store.hpp"
#include "team/team_texts.hpp"
#include "test_places.hpp"

namespace {

constexpr int kPatienceMs = 20000;

// A session bus that starts no service on demand: nothing answers on it but
// what the test starts.
constexpr const char* kBusConfiguration = R"(<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(kPatienceMs))
        process.kill();
    process.waitForFinished();
}

// A user's home of the test's own, and her desktop's session bus.
class Desktop {
public:
    explicit Desktop(const TempDir& home) : home_(home)
    {
        const std::string configuration = home.write_file("bus.conf", kBusConfiguration);
        bus_.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                    QStringLiteral("--config-file=") + QString::fromStdString(configuration)});
        if (bus_.waitForStarted(kPatienceMs) &&
            QTest::qWaitFor([this] { return bus_.canReadLine(); }, kPatienceMs))
            address_ = QString::fromUtf8(bus_.readLine()).trimmed();
    }

    ~Desktop()
    {
        QDBusConnection::disconnectFromBus(address_);
        stop(keyring_);
        stop(bus_);
    }
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    bool bus_ready() const { return !address_.isEmpty(); }

    // gnome-keyring's Secret Service, its login keyring unlocked with a
    // password on its standard input, as a desktop login does.
    bool start_keyring()
    {
        keyring_.setProcessEnvironment(environment());
        keyring_.start(QStringLiteral("gnome-keyring-daemon"),
                       {QStringLiteral("--unlock"), QStringLiteral("--components=secrets"),
                        QStringLiteral("--foreground")});
        if (!keyring_.waitForStarted(kPatienceMs))
            return false;
        keyring_.write("login password");
        keyring_.closeWriteChannel();
        const QDBusConnection bus = QDBusConnection::connectToBus(address_, address_);
        return QTest::qWaitFor(
            [&] {
                return bus.interface()->isServiceRegistered(
                    QStringLiteral("org.freedesktop.secrets"));
            },
            kPatienceMs);
    }

    // The tool's one line of output.
    std::string run(const QStringList& arguments, const QByteArray& input = {}) const
    {
        QProcess tool;
        tool.setProcessEnvironment(environment());
        tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        tool.start(QStringLiteral(SECRET_TOOL), arguments);
        tool.write(input);
        tool.closeWriteChannel();
        if (!tool.waitForFinished(kPatienceMs)) {
            tool.kill();
            tool.waitForFinished();
        }
        return tool.readAllStandardOutput().trimmed().toStdString();
    }

    std::string settings_file(const std::string& name) const
    {
        return home_.file("config/example.talvano.toolbox/" + name);
    }

private:
    QProcessEnvironment environment() const
    {
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        const QString home = QString::fromStdString(home_.path());
        e.insert(QStringLiteral("HOME"), home);
        e.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        e.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
        e.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        e.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
        e.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address_);
        e.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));
        return e;
    }

    const TempDir& home_;
    QProcess bus_;
    QString address_;
    QProcess keyring_;
};

bool exists(const std::string& path)
{
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

mode_t mode_of(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

const std::string kPasswordName = team::webdav_password_name("https://dav.example/team/", "upline");

} // namespace

TEST(Keyring, KeepsTheSecretsInTheKeyringWhereOneRuns)
{
    const TempDir home;
    Desktop desktop(home);
    ASSERT_TRUE(desktop.bus_ready());
    ASSERT_TRUE(desktop.start_keyring());
    EXPECT_EQ(desktop.run({"where"}), "keyring");

    EXPECT_EQ(desktop.run({"read", QString::fromStdString(kPasswordName)}), "missing");
    EXPECT_EQ(desktop.run({"write", QString::fromStdString(kPasswordName)}, "first"), "kept");
    EXPECT_EQ(desktop.run({"write", QString::fromStdString(kPasswordName)}, "second"), "kept");
    EXPECT_EQ(desktop.run({"read", QString::fromStdString(kPasswordName)}), "found:second");
    EXPECT_EQ(desktop.run({"remove", QString::fromStdString(kPasswordName)}), "removed");
    EXPECT_EQ(desktop.run({"read", QString::fromStdString(kPasswordName)}), "missing");
    EXPECT_EQ(desktop.run({"remove", QString::fromStdString(kPasswordName)}), "removed")
        << "forgetting what is not kept is no failure";

    const std::string key = desktop.run({"key"});
    EXPECT_EQ(key.size(), 24U) << key;
    EXPECT_EQ(desktop.run({"key"}), key) << "made once, then kept";
    // Nothing of it in the settings folder.
    EXPECT_FALSE(exists(desktop.settings_file(kPasswordName)));
    EXPECT_FALSE(exists(desktop.settings_file(std::string(team::kSigningKeyFileName))));
}

TEST(Keyring, KeepsThemInFilesOfTheUserAloneWhereNoKeyringRuns)
{
    const TempDir home;
    const Desktop desktop(home);
    ASSERT_TRUE(desktop.bus_ready());
    EXPECT_EQ(desktop.run({"where"}), "files");

    EXPECT_EQ(desktop.run({"write", QString::fromStdString(kPasswordName)}, "first"), "kept");
    EXPECT_EQ(desktop.run({"read", QString::fromStdString(kPasswordName)}), "found:first");
    EXPECT_EQ(mode_of(desktop.settings_file(kPasswordName)), 0600U);
    EXPECT_EQ(desktop.run({"remove", QString::fromStdString(kPasswordName)}), "removed");
    EXPECT_EQ(desktop.run({"read", QString::fromStdString(kPasswordName)}), "missing");
    EXPECT_FALSE(exists(desktop.settings_file(kPasswordName)));

    const std::string key = desktop.run({"key"});
    EXPECT_EQ(key.size(), 24U) << key;
    EXPECT_EQ(desktop.run({"key"}), key);
    EXPECT_EQ(mode_of(desktop.settings_file(std::string(team::kSigningKeyFileName))), 0600U);
}

TEST(Keyring, KeepsSigningWithTheKeyMadeBeforeTheKeyringCame)
{
    const TempDir home;
    std::string key;
    {
        const Desktop without_keyring(home);
        ASSERT_TRUE(without_keyring.bus_ready());
        key = without_keyring.run({"key"});
        ASSERT_EQ(key.size(), 24U) << key;
    }
    Desktop desktop(home);
    ASSERT_TRUE(desktop.bus_ready());
    ASSERT_TRUE(desktop.start_keyring());
    EXPECT_EQ(desktop.run({"where"}), "keyring");
    EXPECT_EQ(desktop.run({"key"}), key) << "a new key would be refused by every agent";
}
