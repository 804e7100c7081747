#include "platform/qt_session_instance.hpp"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <string>

#include "companion/companion_texts.hpp"

namespace {

// A running instance answers once its event loop turns; at start that waits
// for the release page (about a second) and may wait for the seller's answer
// to the update offer, so a later start waits this long before giving up.
constexpr int kAnswerWaitMs = 20000;
constexpr int kRetryMs = 50;

// The display this session shows on: Wayland's when there is one, else X's.
std::string session_display()
{
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    return (wayland.isEmpty() ? qgetenv("DISPLAY") : "wayland:" + wayland).toStdString();
}

QString file_in(const QString& folder, std::string_view suffix)
{
    return folder + QLatin1Char('/') +
           QString::fromStdString(companion::instance_file_name(session_display(), suffix));
}

} // namespace

SessionInstance::SessionInstance()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        return;
    socket_path_ = file_in(folder, companion::kSocketSuffix);
    lock_ = std::make_unique<QLockFile>(file_in(folder, companion::kLockSuffix));
    // The lock is the running instance's for as long as that process lives,
    // however long it runs; it is stale only once the process is gone.
    lock_->setStaleLockTime(0);
}

SessionInstance::~SessionInstance()
{
    if (server_)
        server_->close();
}

SessionInstance::Claim SessionInstance::claim(const companion::InstanceMessage& message)
{
    if (!lock_)
        return Claim::First;
    const QDeadlineTimer deadline(kAnswerWaitMs);
    while (true) {
        if (lock_->tryLock(0)) {
            listen();
            return Claim::First;
        }
        // A lock that cannot be made at all (no runtime folder to write in)
        // leaves the program as it was before: alone, without a session.
        if (lock_->error() != QLockFile::LockFailedError) {
            lock_.reset();
            return Claim::First;
        }
        if (hand_over(message))
            return Claim::Forwarded;
        if (deadline.hasExpired())
            return Claim::NoAnswer;
        QThread::msleep(kRetryMs);
    }
}

bool SessionInstance::hand_over(const companion::InstanceMessage& message)
{
    QLocalSocket socket;
    socket.connectToServer(socket_path_);
    // Not listening yet: the instance is starting, and is asked again.
    if (!socket.waitForConnected(kAnswerWaitMs))
        return false;
    const std::string line = companion::message_line(message);
    socket.write(line.data(), static_cast<qint64>(line.size()));
    if (!socket.waitForBytesWritten(kAnswerWaitMs))
        return false;
    QByteArray answer;
    while (!answer.contains('\n') && socket.waitForReadyRead(kAnswerWaitMs))
        answer += socket.readAll();
    return answer.toStdString() == companion::kDoneAnswer;
}

void SessionInstance::listen()
{
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // The lock is ours, so a socket file there is a killed instance's.
    QLocalServer::removeServer(socket_path_);
    if (!server_->listen(socket_path_))
        return;
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this,
                    [this, socket] { read_request(socket); });
            read_request(socket);
        }
    });
}

void SessionInstance::read_request(QLocalSocket* socket)
{
    if (!socket->canReadLine()) {
        // Too long for a request: whatever it is, it is not one.
        if (socket->bytesAvailable() > static_cast<qint64>(companion::kMaxMessageBytes))
            socket->abort();
        return;
    }
    QByteArray line = socket->readLine(companion::kMaxMessageBytes + 1);
    const bool whole = line.endsWith('\n');
    line.chop(1);
    const std::optional<companion::InstanceMessage> message =
        whole ? companion::read_message_line(line.toStdString()) : std::nullopt;
    if (!message) {
        socket->abort();
        return;
    }
    emit requested(*message);
    socket->write(companion::kDoneAnswer.data(),
                  static_cast<qint64>(companion::kDoneAnswer.size()));
    socket->disconnectFromServer();
}
