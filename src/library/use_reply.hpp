#pragma once
// Picking a reply from the library does what its button does (ShowReply, or
// ShowNotice for a word to the seller), with the placeholders filled in.
#include "host/host_services.hpp"
#include "library/placeholders.hpp"
#include "library/reply_library.hpp"

namespace library {

void use_reply(HostServices& host, const Reply& reply, const PlaceholderValues& values);

}  // namespace library
