#pragma once
// A small scripted HTTP server on 127.0.0.1 (or another loopback address) for
// tests of code that fetches pages: it listens on a port of its own choosing
// (or the one it is given), serves one connection at
// a time from a thread of its own, and records every request it receives.
// What it answers is set per request target, with a default for the rest.
#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

struct LoopbackReply {
    int status = 200;
    std::string reason = "OK";
    std::vector<std::string> headers; // "Name: value", sent as they are
    std::string body;
    bool content_length = true; // add a Content-Length header for the whole body

    // Misbehaviour.
    std::size_t close_after = std::string::npos; // drop the connection after this many body bytes
    bool never_answer = false;  // read the request, then send nothing until the client gives up
    int head_byte_delay_ms = 0; // send status line and headers one byte at a time, pausing between
    bool endless = false;       // after the head, send body bytes until the client goes

    static LoopbackReply ok(std::string body);
    static LoopbackReply status_page(int status, std::string reason, std::string body);
    static LoopbackReply redirect(std::string_view location, int status = 302);
};

class LoopbackServer {
public:
    // Listens at once, on host:port (an address of 127.0.0.0/8; port 0: one
    // of its choosing); answers with `fallback` until told otherwise.
    explicit LoopbackServer(LoopbackReply fallback = LoopbackReply::ok("hello"),
                            std::string host = "127.0.0.1", int port = 0);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // The reply for one request target ("/path?query", as in the request line).
    void on(std::string target, LoopbackReply reply);
    void set_default(LoopbackReply reply);

    int port() const { return port_; }
    // "http://<host>:<port>" followed by the target.
    std::string url(std::string_view target = "/") const;

    // The raw request heads received so far (request line and headers, up to
    // and including the blank line), in order of arrival.
    std::vector<std::string> requests() const;

    // Closes every connection and ends the thread; the destructor does it too.
    void stop();

    // A port on 127.0.0.1 where nothing listens (a connection is refused).
    static int unused_port();

private:
    void run();
    void serve(int connection);
    LoopbackReply reply_for(const std::string& target) const;
    // The client's next bytes, appended to `into`, once they arrive: Closed
    // when the client has gone, Stopped when the server stops meanwhile.
    enum class Received { Data, Closed, Stopped };
    Received receive(int connection, std::string& into) const;
    bool send_all(int connection, std::string_view data) const;
    bool pause_ms(int ms) const; // false when stopped meanwhile

    std::string host_;
    int listener_ = -1;
    int stop_read_ = -1;
    int stop_write_ = -1;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::map<std::string, LoopbackReply> routes_;
    LoopbackReply fallback_;
    std::vector<std::string> requests_;
    std::thread thread_;
};
