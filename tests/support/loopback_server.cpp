#include "support/loopback_server.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <stdexcept>

namespace {

int listening_socket(const std::string& host, int* port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("socket");
    const int yes = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(*port));
    if (inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1 ||
        (ntohl(address.sin_addr.s_addr) >> 24) != 127) {
        close(fd);
        throw std::runtime_error("not a loopback address: " + host);
    }
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 16) != 0) {
        close(fd);
        throw std::runtime_error("bind/listen on " + host);
    }
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    *port = ntohs(address.sin_port);
    return fd;
}

} // namespace

LoopbackReply LoopbackReply::ok(std::string body)
{
    LoopbackReply reply;
    reply.body = std::move(body);
    return reply;
}

LoopbackReply LoopbackReply::status_page(int status, std::string reason, std::string body)
{
    LoopbackReply reply;
    reply.status = status;
    reply.reason = std::move(reason);
    reply.body = std::move(body);
    return reply;
}

LoopbackReply LoopbackReply::redirect(std::string_view location, int status)
{
    LoopbackReply reply;
    reply.status = status;
    reply.reason = "Found";
    reply.headers.push_back("Location: " + std::string(location));
    reply.body = "moved";
    return reply;
}

LoopbackServer::LoopbackServer(LoopbackReply fallback, std::string host, int port)
    : host_(std::move(host)), port_(port), fallback_(std::move(fallback))
{
    listener_ = listening_socket(host_, &port_);
    int pipe_fds[2];
    if (pipe2(pipe_fds, O_CLOEXEC) != 0) {
        close(listener_);
        throw std::runtime_error("pipe");
    }
    stop_read_ = pipe_fds[0];
    stop_write_ = pipe_fds[1];
    thread_ = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer()
{
    stop();
    close(listener_);
    close(stop_read_);
    close(stop_write_);
}

void LoopbackServer::stop()
{
    if (!thread_.joinable())
        return;
    const char wake = 1;
    while (write(stop_write_, &wake, 1) < 0 && errno == EINTR) {
    }
    thread_.join();
}

void LoopbackServer::on(std::string target, LoopbackReply reply)
{
    std::lock_guard lock(mutex_);
    routes_[std::move(target)] = std::move(reply);
}

void LoopbackServer::set_default(LoopbackReply reply)
{
    std::lock_guard lock(mutex_);
    fallback_ = std::move(reply);
}

std::string LoopbackServer::url(std::string_view target) const
{
    return "http://" + host_ + ":" + std::to_string(port_) + std::string(target);
}

std::vector<std::string> LoopbackServer::requests() const
{
    std::lock_guard lock(mutex_);
    return requests_;
}

int LoopbackServer::unused_port()
{
    int port = 0;
    const int fd = listening_socket("127.0.0.1", &port);
    close(fd); // nothing listens there any more
    return port;
}

LoopbackReply LoopbackServer::reply_for(const std::string& target) const
{
    std::lock_guard lock(mutex_);
    auto it = routes_.find(target);
    return it != routes_.end() ? it->second : fallback_;
}

void LoopbackServer::run()
{
    while (true) {
        pollfd fds[2] = {{listener_, POLLIN, 0}, {stop_read_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[1].revents)
            return;
        if (fds[0].revents & POLLIN) {
            const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection >= 0) {
                serve(connection);
                close(connection);
            }
        }
    }
}

LoopbackServer::Received LoopbackServer::receive(int connection, std::string& into) const
{
    while (true) {
        pollfd fds[2] = {{connection, POLLIN, 0}, {stop_read_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR)
            return Received::Stopped;
        if (fds[1].revents)
            return Received::Stopped;
        char buffer[4096];
        const ssize_t n = recv(connection, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return Received::Closed;
        into.append(buffer, static_cast<std::size_t>(n));
        return Received::Data;
    }
}

bool LoopbackServer::pause_ms(int ms) const
{
    pollfd fd{stop_read_, POLLIN, 0};
    return poll(&fd, 1, ms) == 0;
}

bool LoopbackServer::send_all(int connection, std::string_view data) const
{
    while (!data.empty()) {
        pollfd fds[2] = {{connection, POLLOUT, 0}, {stop_read_, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (fds[1].revents)
            return false;
        const ssize_t n = send(connection, data.data(), data.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void LoopbackServer::serve(int connection)
{
    // The request head: up to the blank line, or whatever came before the client went.
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos) {
        const Received received = receive(connection, request);
        if (received == Received::Stopped)
            return;
        if (received == Received::Closed)
            break;
    }
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
    }
    // "GET /target HTTP/1.0"
    std::string target = "/";
    const std::size_t first_space = request.find(' ');
    if (first_space != std::string::npos) {
        const std::size_t second_space = request.find_first_of(" \r\n", first_space + 1);
        target = request.substr(first_space + 1, second_space - first_space - 1);
    }
    const LoopbackReply reply = reply_for(target);

    if (reply.never_answer) {
        // Silent until the client gives up or the server stops.
        std::string ignored;
        while (receive(connection, ignored) == Received::Data)
            ignored.clear();
        return;
    }

    std::string head = "HTTP/1.0 " + std::to_string(reply.status) + " " + reply.reason + "\r\n";
    for (const std::string& header : reply.headers)
        head += header + "\r\n";
    if (reply.content_length && !reply.endless)
        head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    head += "\r\n";

    if (reply.head_byte_delay_ms > 0) {
        for (char c : head)
            if (!send_all(connection, std::string_view(&c, 1)) ||
                !pause_ms(reply.head_byte_delay_ms))
                return;
    } else if (!send_all(connection, head)) {
        return;
    }

    if (reply.endless) {
        const std::string chunk(65536, 'x');
        while (send_all(connection, chunk)) {
        }
        return;
    }
    const std::string_view body =
        std::string_view(reply.body).substr(0, std::min(reply.close_after, reply.body.size()));
    if (!send_all(connection, body))
        return;
    shutdown(connection, SHUT_WR);
    // Let the client read to the end before the socket goes.
    pollfd fds[2] = {{connection, POLLIN, 0}, {stop_read_, POLLIN, 0}};
    char buffer[4096];
    while (poll(fds, 2, 2000) > 0 && !fds[1].revents &&
           recv(connection, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
    }
}
