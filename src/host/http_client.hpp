#pragma once
#include <string>
#include <string_view>

#include "host/fetch_exchange.hpp"
#include "host/text.hpp"

// Limits that keep a slow, silent or endless server from holding the program.
// They bound every step, the name lookup included.
struct HttpLimits {
    long connect_timeout_ms = 3000;
    long total_timeout_ms = 10000;
    std::size_t max_body_bytes = 16u << 20;
    // A transfer that moves fewer bytes a second than this for
    // low_speed_seconds on end is given up; 0: only the total bound holds.
    long low_speed_bytes = 0;
    long low_speed_seconds = 0;
};

// The limits of a transfer that may be large (a picture up or down): a slow
// line gets the time it needs, a server that stalls does not.
HttpLimits large_transfer_limits(std::size_t max_body_bytes);

// The body of the answer to an HTTP/1.0 GET of the address, whatever the
// status; redirects followed; no proxy, no cache. Empty when the request
// cannot be made or the body passes the size cap; the bytes read so far when
// the transfer breaks off.
Bytes http_get(const Text& address, const HttpLimits& limits = {});

// As http_get, but only a successful answer counts: empty unless the last
// answer, after the redirects, has a 2xx status. An error page names no
// release, whatever its title says.
Bytes http_get_success(const Text& address, const HttpLimits& limits = {});

struct HttpCredentials {
    std::string user;
    std::string password;
};

// What a server said to a request that changes something: its status, 0 when
// there was no answer, and for a redirect where it points (as sent, made
// absolute). Redirects are told, never followed: the body and the password
// go nowhere but to the address given.
struct HttpOutcome {
    long status = 0;
    Text location;
};

// A PUT of the bytes to the address with basic authentication.
HttpOutcome http_put(const Text& address, std::string_view body, const HttpCredentials& credentials,
                     const HttpLimits& limits = {});

// A DELETE of the file at the address with basic authentication.
HttpOutcome http_delete(const Text& address, const HttpCredentials& credentials,
                        const HttpLimits& limits = {});

// A WebDAV MKCOL: the folder at the address made (201) where it is missing.
HttpOutcome http_make_folder(const Text& address, const HttpCredentials& credentials,
                             const HttpLimits& limits = {});
// A GET over HTTP/1.1 that asks for the body only when it changed since the
// request's validators, with basic authentication where a user is given
// (sent to the address's own host only). Redirects are followed within the
// address's own scheme; one to another scheme is refused, so that an https
// address is never answered over plain http. The answer's status and
// validators come whatever the status; the body only with a 2xx.
FetchAnswer http_fetch(const FetchRequest& request, const HttpLimits& limits = {});
