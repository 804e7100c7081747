#pragma once
// The replies of the packs the agent holds, for the library to show as the
// teams' own read-only groups (library::LibraryService::set_team_groups).
#include <vector>

#include "host/host_services.hpp"
#include "library/library_service.hpp"
#include "library/reply_library.hpp"
#include "team/subscription.hpp"

namespace team {

// The groups of each subscribed team's last good pack, in the order of the
// subscriptions. A pack file that is missing, damaged or not signed by the
// team's key gives no groups: the seller's library and the other teams are
// shown as they are.
std::vector<library::TeamGroup> team_groups(const std::vector<Subscription>& subscriptions,
                                            const Text& library_folder);

// Reads the subscriptions and their packs and hands the groups to the
// library: at start, and whenever a team's pack changed.
void show_team_groups(HostServices& host, library::LibraryService& library);

} // namespace team
