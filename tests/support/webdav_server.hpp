#pragma once
// A real WebDAV server on 127.0.0.1 for the tests of publishing and fetching
// team packs: Debian's Apache httpd with mod_dav, started by the test in a
// temporary folder of its own with its own small configuration, and stopped
// and reaped when the object goes.
//
// What it serves, under url("/"):
//   /dav/...  a WebDAV folder (PUT, MKCOL, DELETE, GET with ETags) that asks
//             for basic authentication: any user of its password file;
//   /...      everything else, plain files for anyone (GET only), as on an
//             ordinary web server.
// As root (the tests' machine), Apache's workers run as an unprivileged user
// (www-data) and the files it serves belong to that user.
#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/temp_dir.hpp"

class WebDavServer {
public:
    // The user the server is made with.
    static constexpr std::string_view kUser = "upline";
    static constexpr std::string_view kPassword = "app-password-1";

    // Throws with Apache's own words when it cannot start.
    WebDavServer();
    ~WebDavServer();
    WebDavServer(const WebDavServer&) = delete;
    WebDavServer& operator=(const WebDavServer&) = delete;

    // "http://127.0.0.1:<port>" followed by the path ("/dav/team.txt").
    std::string url(std::string_view path = "/") const;
    int port() const { return port_; }
    // Apache's main process; its workers are its children.
    pid_t pid() const { return pid_; }

    // Another user of the WebDAV folder (or a new password for one), taken by
    // the server from its next request on.
    void add_user(std::string_view user, std::string_view password);

    // The served files themselves, past the server: `path` is taken below the
    // served root ("dav/team.txt"). Writing makes the folders on the way, as
    // an intruder or a broken upload would leave them.
    void write_served(std::string_view path, std::string_view bytes) const;
    std::string read_served(std::string_view path) const;
    bool served_exists(std::string_view path) const;

    // The lines Apache logged for each request so far: "<method> <path>
    // <status> <body bytes> <bytes sent with the head>", e.g.
    // "GET /dav/team.txt 304 0 178". Apache writes a request's line only
    // after its answer went out, so a caller who knows how many requests were
    // answered waits for at least that many lines (up to a bound).
    std::vector<std::string> requests(std::size_t at_least = 0) const;

    // What each request so far cost on its connection, as mod_logio counts
    // it: the bytes received (request line, head and body) and sent (head and
    // body), in the order of requests(); waiting as requests() does.
    struct Traffic {
        int status = 0;
        long long received = 0;
        long long sent = 0;
    };
    std::vector<Traffic> traffic(std::size_t at_least = 0) const;

    // Stops the server and waits for it (the destructor does it too); the
    // server's CPU time is then counted in this process's RUSAGE_CHILDREN.
    void stop();

private:
    bool start(int port);
    void give_to_server(const std::string& path) const;

    TempDir dir_;
    int port_ = 0;
    pid_t pid_ = -1;
    uid_t server_uid_ = static_cast<uid_t>(-1);
    gid_t server_gid_ = static_cast<gid_t>(-1);
};
