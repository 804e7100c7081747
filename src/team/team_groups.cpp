#include "team/team_groups.hpp"

#include <utility>

#include "library/library_store.hpp"
#include "team/held_packs.hpp"
#include "team/team_pack.hpp"

namespace team {

std::vector<library::TeamGroup> team_groups(const std::vector<Subscription>& subscriptions,
                                            const Text& library_folder)
{
    std::vector<library::TeamGroup> groups;
    for (const TeamPack& pack : held_team_packs(subscriptions, library_folder))
        for (library::TeamGroup& group : shown_groups(pack.team, pack.contents))
            groups.push_back(std::move(group));
    return groups;
}

void show_team_groups(HostServices& host, library::LibraryService& library)
{
    library.set_team_groups(team_groups(read_subscriptions(host), library::library_folder(host)));
}

} // namespace team
