#pragma once
// The fetch helper in the program folder (platform/fetch/toolbox_fetch.cpp):
// the program's one way to the network, so that the program itself never
// loads libcurl. `toolbox-fetch ADDRESS` writes the page's body to its
// standard output; `toolbox-fetch put ADDRESS FILE` uploads a team pack or
// picture, `toolbox-fetch delete ADDRESS` takes a picture out again and
// `toolbox-fetch get` fetches either (host/fetch_exchange.hpp).
#include <stop_token>

#include "host/text.hpp"
#include "team/subscription_check.hpp"
#include "team/team_publish.hpp"

inline constexpr const char* kFetchProgram = "toolbox-fetch";

// A publish's writes to the server through the helper of the program folder.
team::ServerWrite server_write_through_helper(const Text& program_directory);

// A team pack's conditional GET through the helper at `helper`, the request
// and its password on the helper's standard input. A stop ends a running
// helper at once, and the fetch then has no answer.
team::PackFetch pack_fetch_through_helper(const Text& helper, const std::stop_token& stop);
