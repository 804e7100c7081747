#include "team/team_groups.hpp"

#include <optional>
#include <string>

#include "host/file_store.hpp"
#include "library/library_store.hpp"
#include "team/team_pack.hpp"

namespace team {

namespace {

// The pack's groups in their order, each reply as the upline's library has
// it: her own replies and the built-in ones she edited (a pack holds no
// other built-in), hidden ones left out.
void add_groups(const TeamPack& pack, std::vector<library::TeamGroup>& groups)
{
    const library::ReplyLibrary replies = library::library_from(pack.contents);
    for (const library::StoredGroup& stored : pack.contents.groups) {
        const std::optional<std::size_t> found = replies.find_group(stored.name);
        if (!found)
            continue;
        library::TeamGroup group{pack.team, replies.groups()[*found].name, {}};
        for (const library::Reply& reply : replies.groups()[*found].replies)
            if (!reply.hidden && (!reply.builtin() || replies.edited(reply)))
                group.replies.push_back({reply.title, reply.text});
        groups.push_back(std::move(group));
    }
}

} // namespace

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
            add_groups(reading.pack, groups);
    }
    return groups;
}

void show_team_groups(HostServices& host, library::LibraryService& library)
{
    library.set_team_groups(team_groups(read_subscriptions(host), library::library_folder(host)));
}

} // namespace team
