#pragma once
// A large team's pack as its upline publishes it: every own group of
// large_library(replies), signed, with one reply more for each version past
// the first, so that each version adds one reply to the one before.
#include <cstdint>
#include <string>

#include "team/team_key.hpp"

std::string large_team_pack(const team::SigningKey& key, std::uint64_t version, int replies);
