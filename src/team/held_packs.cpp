#include "team/held_packs.hpp"

#include <optional>
#include <string>
#include <utility>

#include "host/file_store.hpp"

namespace team {

std::vector<TeamPack> held_team_packs(const std::vector<Subscription>& subscriptions,
                                      const Text& library_folder)
{
    std::vector<TeamPack> packs;
    for (const Subscription& subscription : subscriptions) {
        if (subscription.version == 0 || !subscription.key)
            continue;
        const std::optional<std::string> data =
            read_stored_file(subscribed_pack_path(library_folder, subscription));
        if (!data)
            continue;
        TeamPackReading reading = read_team_pack(*data, {*subscription.key, std::nullopt});
        if (reading.problem == TeamPackProblem::None)
            packs.push_back(std::move(reading.pack));
    }
    return packs;
}

} // namespace team
