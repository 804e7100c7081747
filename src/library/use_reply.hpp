#pragma once
// Using a reply, from its button or from the library, does what its button
// does (ShowReply, or ShowNotice for a word to the seller), with the
// placeholders filled from the window's boxes and the date given. The boxes
// are read only for a reply that may hold a placeholder.
#include <chrono>

#include "host/host_services.hpp"
#include "library/reply_library.hpp"

namespace library {

void use_reply(HostServices& host, const Reply& reply, std::chrono::year_month_day today);

} // namespace library
