#pragma once
// The packs an agent holds: each subscribed team's last good pack, kept
// beside her library by the fetches, read for what the window shows of it.
#include <vector>

#include "host/text.hpp"
#include "team/subscription.hpp"
#include "team/team_pack.hpp"

namespace team {

// In the order of the subscriptions. A pack file that is missing, damaged or
// not signed by the team's key is left out: the others are read as they are.
std::vector<TeamPack> held_team_packs(const std::vector<Subscription>& subscriptions,
                                      const Text& library_folder);

} // namespace team
