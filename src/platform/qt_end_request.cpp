#include "platform/qt_end_request.hpp"

#include <QObject>
#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The write end of the pair: a signal handler may do no more than write to it.
int signal_pipe = -1;

void note_signal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = write(signal_pipe, &byte, 1);
    errno = saved;
}

} // namespace

void on_end_request(QObject& owner, const std::function<void()>& end)
{
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pair) != 0)
        return;
    const int read_end = pair[0];
    signal_pipe = pair[1];
    auto* notifier = new QSocketNotifier(read_end, QSocketNotifier::Read, &owner);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [read_end, end] {
        char bytes[16];
        while (read(read_end, bytes, sizeof bytes) > 0) {
        }
        end();
    });
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}
