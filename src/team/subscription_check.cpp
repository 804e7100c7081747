#include "team/subscription_check.hpp"

#include <algorithm>
#include <charconv>
#include <map>
#include <system_error>
#include <utility>

#include "host/charset.hpp"
#include "host/file_store.hpp"
#include "material/material_paths.hpp"
#include "material/material_store.hpp"
#include "team/fingerprint.hpp"
#include "team/pack_posts.hpp"
#include "team/team_pack.hpp"
#include "team/team_posts.hpp"
#include "team/team_texts.hpp"

namespace team {

namespace {

using namespace std::chrono_literals;

constexpr std::chrono::seconds kFetchInterval = 30min;
constexpr std::chrono::seconds kLongestWait = 8h;

// Each reply of the file as an agent is shown it, by its group and its
// title (the n-th of one title apart from the first), to its text.
std::map<std::pair<Text, Text>, Text> replies_of(const library::StoredFile& file)
{
    std::map<std::pair<Text, Text>, Text> replies;
    for (const library::TeamGroup& group : shown_groups(Text(), file))
        for (const library::TeamReply& reply : group.replies) {
            Text key = reply.title;
            for (std::size_t n = 2; replies.contains({group.name, key}); ++n)
                key = reply.title + '\0' + std::to_string(n);
            replies.emplace(std::pair{group.name, key}, reply.text);
        }
    return replies;
}

bool web_address(const Text& address)
{
    return (address.starts_with("http://") && address.size() > 7) ||
           (address.starts_with("https://") && address.size() > 8);
}

Text refusal_message(const FetchAnswer& answer)
{
    switch (answer.failure) {
    case FetchFailure::None: break;
    case FetchFailure::NoAnswer:
    case FetchFailure::BadAddress: return gbk(kFetchNoAnswerMessage);
    case FetchFailure::TooSlow: return gbk(kFetchTooSlowMessage);
    case FetchFailure::TooLarge: return gbk(kTooLargeMessage);
    case FetchFailure::OtherScheme: return gbk(kFetchOtherSchemeMessage);
    case FetchFailure::BrokenOff: return gbk(kFetchBrokenOffMessage);
    }
    switch (answer.status) {
    case 401: return gbk(kFetchLoginMessage);
    case 403: return gbk(kFetchForbiddenMessage);
    case 404:
    case 410: return gbk(kFetchMissingMessage);
    default: return gbk(kFetchStatusStart) + std::to_string(answer.status) + gbk(kFetchStatusEnd);
    }
}

FetchOutcome refused(const Subscription& before, Text message, const Text& now)
{
    FetchOutcome outcome{before, std::nullopt, {}, {}, {}};
    Subscription& after = outcome.after;
    after.problem = std::move(message);
    if (after.failing_since.empty())
        after.failing_since = now;
    ++after.failures;
    outcome.line = team_label(after) + after.problem;
    if (after.version != 0)
        outcome.line += gbk(kNotCurrentSinceStart) + after.failing_since + gbk(kNotCurrentSinceEnd);
    return outcome;
}

void mark_current(Subscription& after, const FetchAnswer& answer, const Text& now)
{
    if (!answer.etag.empty() || !answer.last_modified.empty()) {
        after.etag = answer.etag;
        after.last_modified = answer.last_modified;
    }
    after.current_since = now;
    after.problem.clear();
    after.failing_since.clear();
    after.failures = 0;
}

Text current_line(const Subscription& after)
{
    return team_label(after) + gbk(kCurrentStart) + std::to_string(after.version) +
           gbk(kCurrentEnd);
}

Text updated_line(const Subscription& after, const PackChanges& changes)
{
    return team_label(after) + gbk(kUpdatedStart) + std::to_string(after.version) +
           gbk(kAddedLabel) + std::to_string(changes.added) + gbk(kChangedLabel) +
           std::to_string(changes.changed) + gbk(kRemovedLabel) + std::to_string(changes.removed);
}

FetchOutcome take_answer(const Subscription& before, const FetchAnswer& answer,
                         const library::StoredFile* held, const Text& now)
{
    if (answer.failure != FetchFailure::None)
        return refused(before, refusal_message(answer), now);
    if (answer.status == 304 && before.version != 0 && held) {
        FetchOutcome outcome{before, std::nullopt, {}, {}, {}};
        mark_current(outcome.after, answer, now);
        outcome.line = current_line(outcome.after);
        return outcome;
    }
    if (answer.status < 200 || answer.status > 299)
        return refused(before, refusal_message(answer), now);

    const std::string_view body(reinterpret_cast<const char*>(answer.body.data()),
                                answer.body.size());
    TeamTrust trust{before.fingerprint, std::nullopt};
    if (before.key)
        trust = {*before.key, before.version};
    TeamPackReading reading = read_team_pack(body, trust);
    if (reading.problem != TeamPackProblem::None)
        return refused(before, team_pack_problem_message(reading), now);

    FetchOutcome outcome{before, std::nullopt, {}, {}, {}};
    Subscription& after = outcome.after;
    mark_current(after, answer, now);
    if (held && reading.pack.version == before.version) {
        // The same pack again (its file touched on the server): nothing new.
        outcome.line = current_line(after);
        return outcome;
    }
    outcome.changes = pack_changes(held ? *held : library::StoredFile{}, reading.pack.contents);
    outcome.pack = std::string(body);
    after.key = reading.pack.key;
    after.team = reading.pack.team;
    after.version = reading.pack.version;
    outcome.line = updated_line(after, outcome.changes);
    return outcome;
}

} // namespace

Text team_label(const Subscription& subscription)
{
    if (subscription.team.empty())
        return Text();
    return gbk(kTeamNameStart) + subscription.team + gbk(kTeamNameEnd);
}

PackChanges pack_changes(const library::StoredFile& before, const library::StoredFile& after)
{
    const auto old_replies = replies_of(before);
    const auto new_replies = replies_of(after);
    PackChanges changes;
    for (const auto& [key, texts] : new_replies) {
        const auto old = old_replies.find(key);
        if (old == old_replies.end())
            ++changes.added;
        else if (old->second != texts)
            ++changes.changed;
    }
    changes.removed = static_cast<std::size_t>(
        std::count_if(old_replies.begin(), old_replies.end(),
                      [&](const auto& entry) { return !new_replies.contains(entry.first); }));
    return changes;
}

std::optional<Subscription> new_subscription(const SubscribeForm& form, Text& problem)
{
    if (!web_address(form.address) || form.address.find_first_of("\r\n") != Text::npos) {
        problem = gbk(kSubscribeAddressMessage);
        return std::nullopt;
    }
    const std::optional<Text> fingerprint = parse_fingerprint(form.fingerprint);
    if (!fingerprint) {
        problem = gbk(kSubscribeFingerprintMessage);
        return std::nullopt;
    }
    Subscription subscription;
    subscription.address = form.address;
    subscription.user = form.user;
    subscription.fingerprint = *fingerprint;
    return subscription;
}

FetchOutcome fetch_team_pack(const Subscription& before, const std::string& password,
                             const Text& library_folder, const PackFetch& fetch, const Text& now)
{
    const Text path = subscribed_pack_path(library_folder, before);
    // The pack held, as long as its file is still there and whole: without
    // it the server's validators would bring a 304 and never the pack again.
    std::optional<library::StoredFile> held;
    std::vector<material::Post> held_posts;
    if (before.version != 0 && before.key)
        if (const std::optional<std::string> data = read_stored_file(path))
            if (TeamPackReading reading = read_team_pack(*data, {*before.key, std::nullopt});
                reading.problem == TeamPackProblem::None) {
                held = std::move(reading.pack.contents);
                held_posts = std::move(reading.pack.posts);
            }

    FetchRequest request;
    request.address = before.address;
    request.user = before.user;
    request.password = password;
    // Without the pack held, ask for it whole.
    if (held) {
        request.etag = before.etag;
        request.last_modified = before.last_modified;
    }
    const FetchAnswer answer = fetch(request);
    FetchOutcome outcome = take_answer(before, answer, held ? &*held : nullptr, now);
    if (outcome.pack && !replace_stored_file(path, *outcome.pack))
        outcome = refused(before, gbk(kPackNotKeptMessage), now);
    outcome.retry_after = answer.retry_after;
    if (!outcome.after.problem.empty() || outcome.after.version == 0)
        return outcome;
    const std::vector<material::Post> posts =
        outcome.pack ? team_posts_in(*outcome.pack).value_or(std::vector<material::Post>{})
                     : held_posts;
    const PictureFetching pictures = fetch_team_pictures(
        posts, material::pictures_folder_path(material::material_folder(library_folder)), request,
        fetch);
    outcome.pictures_fetched = pictures.fetched;
    outcome.pictures_missing = pictures.missing;
    if (pictures.missing != 0)
        outcome.line += gbk(kPicturesMissingStart) + std::to_string(pictures.missing) +
                        gbk(kPicturesMissingEnd);
    return outcome;
}

std::chrono::seconds next_fetch_wait(std::uint32_t failures, const Text& retry_after)
{
    std::chrono::seconds wait = kFetchInterval;
    for (std::uint32_t n = 0; n < failures && wait < kLongestWait; ++n)
        wait *= 2;
    std::uint64_t asked = 0;
    const auto [end, error] =
        std::from_chars(retry_after.data(), retry_after.data() + retry_after.size(), asked);
    if (error == std::errc() && end == retry_after.data() + retry_after.size() &&
        !retry_after.empty())
        wait = std::max(wait,
                        std::chrono::seconds(std::min<std::uint64_t>(asked, kLongestWait.count())));
    return std::min(wait, kLongestWait);
}

} // namespace team
