#pragma once
// A public key's fingerprint: short enough for an upline to read out in a
// chat and for an agent to type back, so that the first pack an agent fetches
// is tied to the upline and not to whoever answers at the address.
#include <optional>

#include "host/text.hpp"
#include "team/team_key.hpp"

namespace team {

// Five groups of four digits, "1234 5678 9012 3456 7890" (ASCII, also in GBK).
Text fingerprint(const PublicKey& key);

// What a seller typed back, in its shown form: ASCII or full-width digits,
// with or without spaces (also full-width ones) and dashes between them.
// nullopt when it is not twenty digits.
std::optional<Text> parse_fingerprint(const Text& typed);

} // namespace team
