// http_get when the name server never answers. The fetch runs in a child
// process with a network and mount namespace of its own: only the loopback is
// up, and /etc/resolv.conf (bound over for the child alone) names 127.0.0.1,
// where a UDP socket takes every query and answers none.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <iostream>
#include <string>

#include "host/http_client.hpp"
#include "support/temp_dir.hpp"

namespace {

// What the child reports back through a pipe.
struct Outcome {
    int setup_errno = 0; // non-zero: the namespace could not be set up
    char setup_step[64] = {};
    long long elapsed_ms = 0; // http_get's time
    std::size_t body_bytes = 0;
    int queries = 0; // datagrams the silent name server received
};

// A name the loopback's hosts file does not know, so it goes to the name server.
constexpr const char* kAddress = "http://release.talvano.example/";

// Up to 25 s per query, as a slow or dead name server set up this way makes the
// system wait.
constexpr const char* kResolvConf = "nameserver 127.0.0.1\noptions timeout:25 attempts:1\n";
constexpr const char* kNsswitch = "hosts: files dns\n";

constexpr const char* kUnshareStep = "unshare";

void set_up_failed(Outcome& outcome, const char* step)
{
    outcome.setup_errno = errno != 0 ? errno : EINVAL;
    std::strncpy(outcome.setup_step, step, sizeof outcome.setup_step - 1);
}

bool bring_loopback_up()
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool ok = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
    ok = ok && ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    close(fd);
    return ok;
}

// A name server on 127.0.0.1:53 that reads queries and never answers; -1 on failure.
int silent_name_server()
{
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(53);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

bool bind_file_over(const TempDir& dir, const char* name, const char* contents, const char* target)
{
    const std::string source = dir.write_file(name, contents);
    return mount(source.c_str(), target, nullptr, MS_BIND, nullptr) == 0;
}

// In the child: the private namespaces, then the fetch.
Outcome fetch_in_black_hole(const TempDir& dir)
{
    Outcome outcome;
    if (unshare(CLONE_NEWNET | CLONE_NEWNS) != 0) {
        set_up_failed(outcome, kUnshareStep);
        return outcome;
    }
    // Nothing mounted here may reach the rest of the system.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        set_up_failed(outcome, "private mounts");
        return outcome;
    }
    if (!bring_loopback_up()) {
        set_up_failed(outcome, "loopback up");
        return outcome;
    }
    const int server = silent_name_server();
    if (server < 0) {
        set_up_failed(outcome, "name server socket");
        return outcome;
    }
    if (!bind_file_over(dir, "resolv.conf", kResolvConf, "/etc/resolv.conf") ||
        !bind_file_over(dir, "nsswitch.conf", kNsswitch, "/etc/nsswitch.conf")) {
        set_up_failed(outcome, "bind mount");
        return outcome;
    }

    const auto start = std::chrono::steady_clock::now();
    const Bytes body = http_get(kAddress);
    outcome.elapsed_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - start)
                             .count();
    outcome.body_bytes = body.size();
    char datagram[512];
    while (recv(server, datagram, sizeof datagram, 0) >= 0)
        ++outcome.queries;
    return outcome;
}

TEST(HttpGet, NameServerThatNeverAnswersIsCutByTheLimits)
{
    TempDir dir;
    int report[2];
    ASSERT_EQ(pipe2(report, O_CLOEXEC), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(report[0]);
        const Outcome outcome = fetch_in_black_hole(dir);
        const bool sent = write(report[1], &outcome, sizeof outcome) == sizeof outcome;
        _exit(sent ? 0 : 1);
    }
    close(report[1]);

    // Far beyond any limit of the fetch: a child still busy then hangs.
    pollfd wait_for{report[0], POLLIN, 0};
    const int ready = poll(&wait_for, 1, 60000);
    Outcome outcome;
    const bool reported = ready == 1 && read(report[0], &outcome, sizeof outcome) == sizeof outcome;
    close(report[0]);
    if (!reported)
        kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(reported) << "http_get did not return within 60 s";

    if (outcome.setup_errno != 0 && std::string(outcome.setup_step) == kUnshareStep)
        GTEST_SKIP() << "private network and mount namespaces are not permitted here ("
                     << std::strerror(outcome.setup_errno) << "); run as root to test this";
    ASSERT_EQ(outcome.setup_errno, 0)
        << "setting up the black hole failed at " << outcome.setup_step << ": "
        << std::strerror(outcome.setup_errno);

    std::cout << "http_get with a silent name server returned after " << outcome.elapsed_ms
              << " ms\n";
    RecordProperty("elapsed_ms", std::to_string(outcome.elapsed_ms));
    EXPECT_GT(outcome.queries, 0) << "the lookup never reached the silent name server";
    EXPECT_EQ(outcome.body_bytes, 0u);
    // A safety bound against the hang, far above the 3 s connect limit and
    // far below the name server's 25 s.
    EXPECT_LT(outcome.elapsed_ms, 12000);
}

} // namespace
