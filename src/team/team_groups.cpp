#include "team/team_groups.hpp"

#include <optional>
#include <string>

#include "host/file_store.hpp"
#include "library/library_store.hpp"
#include "team/team_pack.hpp"

namespace team {

std::vector<library::TeamGroup> team_groups(const std::vector<Subscription>& subscriptions,
                                            const Text& library_folder)
{
    std::vector<library::TeamGroup> groups;
    for (const Subscription& subscription : subscriptions) {
        if (subscription.version == 0 || !subscription.key)
            continue;
        const std::optional<std::string> data =
            read_stored_file(subscribed_pack_path(library_folder, subscription));
        if (!data)
            continue;
        const TeamPackReading reading = read_team_pack(*data, {*subscription.key, std::nullopt});
        if (reading.problem == TeamPackProblem::None)
            for (library::TeamGroup& group : shown_groups(reading.pack.team, reading.pack.contents))
                groups.push_back(std::move(group));
    }
    return groups;
}

void show_team_groups(HostServices& host, library::LibraryService& library)
{
    library.set_team_groups(team_groups(read_subscriptions(host), library::library_folder(host)));
}

} // namespace team
