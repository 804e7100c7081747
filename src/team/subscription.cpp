#include "team/subscription.hpp"

#include <charconv>
#include <string>
#include <system_error>

#include "host/charset.hpp"
#include "host/ini_file.hpp"
#include "settings/settings.hpp"
#include "team/team_texts.hpp"

namespace team {

namespace {

template <typename Number>
Number parse_number(const Text& text)
{
    Number number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? number : 0;
}

// A section's key for the team numbered `n`.
Text numbered(std::string_view key, std::size_t n)
{
    return gbk(key) + std::to_string(n);
}

std::optional<PublicKey> parse_key(const Text& hex)
{
    PublicKey key{};
    if (hex.empty() || !from_hex(hex, key))
        return std::nullopt;
    return key;
}

// The reader takes off one pair of quotes around a value, and an ETag is
// quoted itself ("5f-abc"): in a pair of its own it reads back whole, and a
// server then knows it again.
Text kept_whole(const Text& value)
{
    return value.empty() ? value : '"' + value + '"';
}

// Far more than anyone subscribes to; a damaged count reads no further.
constexpr std::size_t kMaxTeams = 100;

std::size_t team_count(const Text& file)
{
    return std::min<std::size_t>(parse_number<std::size_t>(::ini_read(
                                     file, gbk(kSubscriptionSection), gbk(kSubscriptionCountKey))),
                                 kMaxTeams);
}

constexpr std::string_view kSubscriptionKeys[] = {
    kSubscriptionAddressKey, kSubscriptionUserKey,         kSubscriptionFingerprintKey,
    kSubscriptionKeyKey,     kSubscriptionTeamKey,         kSubscriptionVersionKey,
    kSubscriptionEtagKey,    kSubscriptionLastModifiedKey, kSubscriptionCurrentSinceKey,
    kSubscriptionProblemKey, kSubscriptionFailingSinceKey, kSubscriptionFailuresKey,
};

} // namespace

std::vector<Subscription> read_subscriptions(HostServices& host)
{
    const Text file = SettingsPath(host);
    const Text section = gbk(kSubscriptionSection);
    const std::size_t count = team_count(file);
    std::vector<Subscription> subscriptions;
    for (std::size_t n = 1; n <= count; ++n) {
        auto read = [&](std::string_view key) {
            return host.ini_read(file, section, numbered(key, n));
        };
        Subscription s;
        s.address = read(kSubscriptionAddressKey);
        s.user = read(kSubscriptionUserKey);
        s.fingerprint = read(kSubscriptionFingerprintKey);
        s.key = parse_key(read(kSubscriptionKeyKey));
        s.team = read(kSubscriptionTeamKey);
        s.version = parse_number<std::uint64_t>(read(kSubscriptionVersionKey));
        s.etag = read(kSubscriptionEtagKey);
        s.last_modified = read(kSubscriptionLastModifiedKey);
        s.current_since = read(kSubscriptionCurrentSinceKey);
        s.problem = read(kSubscriptionProblemKey);
        s.failing_since = read(kSubscriptionFailingSinceKey);
        s.failures = parse_number<std::uint32_t>(read(kSubscriptionFailuresKey));
        // Without an address or anyone to trust there is nothing to fetch.
        if (!s.address.empty() && (s.key || !s.fingerprint.empty()))
            subscriptions.push_back(std::move(s));
    }
    return subscriptions;
}

void save_subscriptions(HostServices& host, const std::vector<Subscription>& subscriptions)
{
    const Text section = gbk(kSubscriptionSection);
    std::vector<IniEntry> entries{
        {section, gbk(kSubscriptionCountKey), std::to_string(subscriptions.size()), false}};
    for (std::size_t n = 1; n <= subscriptions.size(); ++n) {
        const Subscription& s = subscriptions[n - 1];
        const std::pair<std::string_view, Text> values[] = {
            {kSubscriptionAddressKey, s.address},
            {kSubscriptionUserKey, s.user},
            {kSubscriptionFingerprintKey, s.fingerprint},
            {kSubscriptionKeyKey, s.key ? to_hex(*s.key) : Text()},
            {kSubscriptionTeamKey, s.team},
            {kSubscriptionVersionKey, std::to_string(s.version)},
            {kSubscriptionEtagKey, kept_whole(s.etag)},
            {kSubscriptionLastModifiedKey, s.last_modified},
            {kSubscriptionCurrentSinceKey, s.current_since},
            {kSubscriptionProblemKey, s.problem},
            {kSubscriptionFailingSinceKey, s.failing_since},
            {kSubscriptionFailuresKey, std::to_string(s.failures)},
        };
        for (const auto& [key, value] : values)
            entries.push_back({section, numbered(key, n), value, false});
    }
    // A team no longer subscribed leaves nothing of itself in the file (not
    // its address, user or key): the keys beyond the new count are taken out
    // of the file as the save before this one left it.
    host.write_in_order(
        [file = SettingsPath(host), entries = std::move(entries), count = subscriptions.size(),
         section]() mutable {
            for (std::size_t n = count + 1; n <= team_count(file); ++n)
                for (const std::string_view key : kSubscriptionKeys)
                    entries.push_back({section, numbered(key, n), Text(), false, true});
            ini_write_all(file, entries);
        },
        [] {});
}

Text subscribed_pack_path(const Text& library_folder, const Subscription& subscription)
{
    Text digits;
    for (const char c : subscription.fingerprint)
        if (c >= '0' && c <= '9')
            digits += c;
    return library_folder + "/" + Text(kSubscribedPackFileStart) + digits +
           Text(kSubscribedPackFileEnd);
}

} // namespace team
