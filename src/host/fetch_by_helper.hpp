#pragma once
// A conditional GET made by the fetch helper (toolbox-fetch get), so that the
// calling program loads no network code. Blocks until the helper ends, which
// its own time bounds keep short; `stop` ends it at once.
#include <stop_token>
#include <string>

#include "host/fetch_exchange.hpp"

// NoAnswer when the helper cannot run, the request cannot be handed to it
// (a line break in a field) or its answer is damaged.
FetchAnswer fetch_by_helper(const std::string& helper, const FetchRequest& request,
                            const std::stop_token& stop = {});
