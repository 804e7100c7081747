#pragma once
// One fetch of a subscribed team's pack, and what it changes: a newer pack
// signed by the trusted key replaces the one held, and the agent is told in
// one line what changed (新增 N · 修改 N · 删除 N); anything else changes no
// pack and tells what happened and since when the team's replies are not
// current. Also how long to wait before the next fetch.
#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "host/fetch_exchange.hpp"
#include "host/text.hpp"
#include "library/library_file.hpp"
#include "team/subscription.hpp"

namespace team {

// What a new pack changed against the one held, in the replies an agent is
// shown (shown_groups): by group and title, changed when their texts differ.
struct PackChanges {
    std::size_t added = 0;
    std::size_t changed = 0;
    std::size_t removed = 0;
};

PackChanges pack_changes(const library::StoredFile& before, const library::StoredFile& after);

// 团队「name」 as each line begins (GBK); empty before the first good pack.
Text team_label(const Subscription& subscription);

struct FetchOutcome {
    Subscription after;
    std::optional<std::string> pack; // a newer good pack, to keep in place of the held one
    PackChanges changes;
    Text line;        // GBK: what the agent is told
    Text retry_after; // as the server asked, for next_fetch_wait
    // The pictures of the pack's posts taken now, and those still lacking.
    std::size_t pictures_fetched = 0;
    std::size_t pictures_missing = 0;
};

// A new subscription's address and fingerprint as typed (GBK); the line
// saying what is missing, or nullopt with the subscription made.
struct SubscribeForm {
    Text address;
    Text user;
    Text fingerprint;
};
std::optional<Subscription> new_subscription(const SubscribeForm& form, Text& problem);

using PackFetch = std::function<FetchAnswer(const FetchRequest& request)>;

// The whole of one fetch: the request with the validators held, the answer
// taken, a newer pack written (whole or not at all) to subscribed_pack_path
// before the subscription says it is held; then the pictures of the held
// pack's posts that the agent's pictures folder lacks (team_posts.hpp), so
// that a fetch broken off before they all came is taken up by the next. A first subscription that
// fails gives an outcome whose `after` holds no version. `now` is the time as the agent reads it
// ("2026-12-13 09:30").
FetchOutcome fetch_team_pack(const Subscription& before, const std::string& password,
                             const Text& library_folder, const PackFetch& fetch, const Text& now);

// The wait before the next fetch: every 30 minutes while fetches go well;
// after failures in a row twice as long each time, up to 8 hours; never
// sooner than a Retry-After in seconds the server asked for (up to that bound).
std::chrono::seconds next_fetch_wait(std::uint32_t failures, const Text& retry_after);

} // namespace team
