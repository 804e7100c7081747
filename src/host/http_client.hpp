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
