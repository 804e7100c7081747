#pragma once
#include "host/text.hpp"

// Limits that keep a slow, silent or endless server from holding the program.
// They bound every step, the name lookup included.
struct HttpLimits {
    long connect_timeout_ms = 3000;
    long total_timeout_ms = 10000;
    std::size_t max_body_bytes = 16u << 20;
};

// The body of the answer to an HTTP/1.0 GET of the address, whatever the
// status; redirects followed; no proxy, no cache. Empty when the request
// cannot be made or the body passes the size cap; the bytes read so far when
// the transfer breaks off.
Bytes http_get(const Text& address, const HttpLimits& limits = {});

// As http_get, but only a successful answer counts: empty unless the last
// answer, after the redirects, has a 2xx status. An error page names no
// release, whatever its title says.
Bytes http_get_success(const Text& address, const HttpLimits& limits = {});
