#include "team/subscription_refresh.hpp"

#include <unistd.h>

#include <algorithm>

#include "host/charset.hpp"
#include "team/team_texts.hpp"

namespace team {

SubscribeResult subscribe(const SubscribeForm& form, const std::string& password,
                          const std::vector<Subscription>& subscriptions, SecretStore& secrets,
                          const Text& library_folder, const PackFetch& fetch, const Text& now)
{
    SubscribeResult result;
    const std::optional<Subscription> made = new_subscription(form, result.line);
    if (!made)
        return result;
    if (std::any_of(subscriptions.begin(), subscriptions.end(),
                    [&](const Subscription& s) { return s.address == made->address; })) {
        result.line = gbk(kSubscribeTakenMessage);
        return result;
    }
    FetchOutcome outcome = fetch_team_pack(*made, password, library_folder, fetch, now);
    result.line = std::move(outcome.line);
    if (outcome.after.version == 0)
        return result;
    if (!password.empty() &&
        !secrets.write(webdav_password_name(made->address, made->user), password))
        result.line += gbk(kSubscribePasswordNotKept);
    result.subscription = std::move(outcome.after);
    return result;
}

RefreshResult refresh_subscriptions(const std::vector<Subscription>& subscriptions,
                                    const SecretStore& secrets, const Text& library_folder,
                                    const PackFetch& fetch, const Text& now)
{
    RefreshResult result;
    for (const Subscription& before : subscriptions) {
        const SecretReading password =
            before.user.empty() ? SecretReading{}
                                : secrets.read(webdav_password_name(before.address, before.user));
        FetchOutcome outcome = fetch_team_pack(before, password.secret, library_folder, fetch, now);
        result.waits.push_back(next_fetch_wait(outcome.after.failures, outcome.retry_after));
        if (outcome.pack || !outcome.after.problem.empty() || outcome.pictures_missing != 0)
            result.told.push_back(outcome.line);
        result.packs_changed =
            result.packs_changed || outcome.pack.has_value() || outcome.pictures_fetched != 0;
        result.after.push_back(std::move(outcome.after));
        result.lines.push_back(std::move(outcome.line));
    }
    return result;
}

std::vector<Subscription> unsubscribe(const std::vector<Subscription>& subscriptions,
                                      const Text& address, SecretStore& secrets,
                                      const Text& library_folder)
{
    std::vector<Subscription> kept;
    std::vector<Subscription> gone;
    for (const Subscription& s : subscriptions)
        (s.address == address ? gone : kept).push_back(s);
    for (const Subscription& s : gone) {
        if (!s.user.empty())
            secrets.remove(webdav_password_name(s.address, s.user));
        // The file goes by the fingerprint: another address of the same
        // upline still holds it.
        const Text pack = subscribed_pack_path(library_folder, s);
        if (std::none_of(kept.begin(), kept.end(), [&](const Subscription& other) {
                return subscribed_pack_path(library_folder, other) == pack;
            }))
            unlink(pack.c_str());
    }
    return kept;
}

Text unsubscribed_line(const Subscription& subscription)
{
    return gbk(kUnsubscribedStart) + team_label(subscription) + gbk(kUnsubscribedEnd);
}

Text subscription_row(const Subscription& subscription)
{
    Text row = subscription.team + gbk(kRowVersion) + std::to_string(subscription.version) +
               gbk(kRowSeparator) + subscription.address;
    if (!subscription.problem.empty())
        row += "\r\n" + subscription.problem;
    return row;
}

} // namespace team
