#pragma once
// An agent's subscriptions to her teams' packs: for each, where the pack is,
// whom to trust (the fingerprint the upline gave until the first good pack,
// then the key that signed it), which pack she holds and how its last
// fetches went. Kept in 配置.ini [团队订阅]; the passwords in the keyring
// (team/secret_store.hpp); each team's last good pack in a file of its own
// beside 话术.ini.
#include <cstdint>
#include <optional>
#include <vector>

#include "host/host_services.hpp"
#include "host/text.hpp"
#include "team/team_key.hpp"

namespace team {

struct Subscription {
    Text address;                 // of the pack itself
    Text user;                    // empty: the address needs no login
    Text fingerprint;             // as parse_fingerprint gives it
    std::optional<PublicKey> key; // from the first good pack on
    Text team;                    // as its last good pack names it
    std::uint64_t version = 0;    // of the pack held; 0: none yet
    Text etag;                    // the validators of the pack held
    Text last_modified;
    Text current_since;         // when a fetch last found the pack held current
    Text problem;               // GBK: the last fetch's problem; empty when it went well
    Text failing_since;         // when fetches began to fail; empty when the last went well
    std::uint32_t failures = 0; // fetches failed in a row
};

std::vector<Subscription> read_subscriptions(HostServices& host);
// Written as the other sections are: in order, in the background.
void save_subscriptions(HostServices& host, const std::vector<Subscription>& subscriptions);

// The file of the team's last good pack in the folder of 话术.ini (file-system
// bytes, UTF-8): named after the fingerprint, which stays with the team.
Text subscribed_pack_path(const Text& library_folder, const Subscription& subscription);

} // namespace team
