#pragma once
// The agent's subscriptions as a whole: a new one taken only once its first
// pack came and checked out, with its password then kept in the secrets;
// every team fetched in turn, one team's trouble no other's; and a team
// forgotten with all that was kept for it.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "host/text.hpp"
#include "team/secret_store.hpp"
#include "team/subscription.hpp"
#include "team/subscription_check.hpp"

namespace team {

struct SubscribeResult {
    std::optional<Subscription> subscription; // to add to the others
    Text line;                                // GBK: what the agent is told
};

// Not kept when the form lacks something, the address is subscribed
// already, or the first fetch gives no good pack.
SubscribeResult subscribe(const SubscribeForm& form, const std::string& password,
                          const std::vector<Subscription>& subscriptions, SecretStore& secrets,
                          const Text& library_folder, const PackFetch& fetch, const Text& now);

struct RefreshResult {
    // In the same order, one for each team.
    std::vector<Subscription> after;
    std::vector<Text> lines; // GBK
    // The lines worth telling unasked, in the same order: a newer pack taken
    // or a problem, pictures still lacking. A team whose pack is current
    // tells nothing.
    std::vector<Text> told;
    bool packs_changed = false; // a newer pack replaced a team's pack file, or pictures came
    // Until the team's next fetch (next_fetch_wait): a team that fails or is
    // asked to wait backs off alone, the others stay on their half hour.
    std::vector<std::chrono::seconds> waits;
};

RefreshResult refresh_subscriptions(const std::vector<Subscription>& subscriptions,
                                    const SecretStore& secrets, const Text& library_folder,
                                    const PackFetch& fetch, const Text& now);

// Forgets the subscription to the address with its password in the secrets
// and its pack file; the others stay as they were.
std::vector<Subscription> unsubscribe(const std::vector<Subscription>& subscriptions,
                                      const Text& address, SecretStore& secrets,
                                      const Text& library_folder);
// What the agent is told once it is forgotten (GBK).
Text unsubscribed_line(const Subscription& subscription);

// A team as the list of subscriptions shows it (GBK): its name, the version
// held and the address, and on a line of its own the last fetch's problem.
Text subscription_row(const Subscription& subscription);

} // namespace team
