#include "platform/qt_session_instance.hpp"

#include <QDeadlineTimer>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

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

// The socket's address; none for a path too long for one.
std::optional<sockaddr_un> socket_address(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    if (static_cast<std::size_t>(name.size()) >= sizeof address.sun_path)
        return std::nullopt;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
    return address;
}

bool connect_to(int fd, const sockaddr_un& address)
{
    return ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool bind_to(int fd, const sockaddr_un& address)
{
    return ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

bool send_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return true;
}

} // namespace

// A later start's connection, read as its request line comes in.
class InstanceCaller : public QObject {
public:
    InstanceCaller(int fd, QObject* parent)
        : QObject(parent), fd_(fd), readable_(fd, QSocketNotifier::Read)
    {
    }
    int fd() const { return fd_.get(); }
    QSocketNotifier& readable() { return readable_; }
    std::string& received() { return received_; }
    // Closed once the event loop is back, as it may be reading it now.
    void hang_up()
    {
        readable_.setEnabled(false);
        deleteLater();
    }

private:
    FileDescriptor fd_;
    QSocketNotifier readable_; // after the descriptor: gone before it closes
    std::string received_;
};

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

SessionInstance::~SessionInstance() = default;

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
    const std::optional<sockaddr_un> address = socket_address(socket_path_);
    const FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!address || socket.get() < 0)
        return false;
    const timeval patience{kAnswerWaitMs / 1000, 0};
    setsockopt(socket.get(), SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    setsockopt(socket.get(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    // Not listening yet: the instance is starting, and is asked again.
    if (!connect_to(socket.get(), *address))
        return false;
    if (!send_all(socket.get(), companion::message_line(message)))
        return false;
    std::string answer;
    char chunk[64];
    while (answer.find('\n') == std::string::npos) {
        const ssize_t got = ::recv(socket.get(), chunk, sizeof chunk, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        answer.append(chunk, static_cast<std::size_t>(got));
    }
    return answer == companion::kDoneAnswer;
}

void SessionInstance::listen()
{
    const std::optional<sockaddr_un> address = socket_address(socket_path_);
    auto socket = std::make_unique<FileDescriptor>(
        ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!address || socket->get() < 0)
        return;
    // The lock is ours, so a socket file there is a killed instance's.
    ::unlink(address->sun_path);
    // Only the user may call: the file's rights are set before anyone can
    // connect, which is only once the socket listens.
    if (!bind_to(socket->get(), *address) || ::chmod(address->sun_path, S_IRUSR | S_IWUSR) != 0 ||
        ::listen(socket->get(), SOMAXCONN) != 0)
        return;
    listening_ = std::move(socket);
    incoming_ = new QSocketNotifier(listening_->get(), QSocketNotifier::Read, this);
    connect(incoming_, &QSocketNotifier::activated, this, [this] { take_callers(); });
}

void SessionInstance::take_callers()
{
    while (true) {
        const int fd = ::accept4(listening_->get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        auto* caller = new InstanceCaller(fd, this);
        connect(&caller->readable(), &QSocketNotifier::activated, caller,
                [this, caller] { read_request(*caller); });
    }
}

void SessionInstance::read_request(InstanceCaller& caller)
{
    char chunk[companion::kMaxMessageBytes + 1];
    const ssize_t got = ::recv(caller.fd(), chunk, sizeof chunk, 0);
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return;
    if (got <= 0) {
        caller.hang_up();
        return;
    }
    std::string& received = caller.received();
    received.append(chunk, static_cast<std::size_t>(got));
    const std::size_t end = received.find('\n');
    if (end == std::string::npos) {
        // Too long for a request: whatever it is, it is not one.
        if (received.size() > companion::kMaxMessageBytes)
            caller.hang_up();
        return;
    }
    const std::optional<companion::InstanceMessage> message =
        end <= companion::kMaxMessageBytes ? companion::read_message_line(received.substr(0, end))
                                           : std::nullopt;
    caller.readable().setEnabled(false);
    if (message) {
        emit requested(*message);
        send_all(caller.fd(), companion::kDoneAnswer);
    }
    caller.hang_up();
}
