// An agent's team subscription against a real WebDAV server on the loopback,
// fetched by the real fetch helper: the first pack only from the upline's
// fingerprint, updates counted, an unchanged pack a 304 without a body, and
// every hostile or broken answer leaving the last good pack as it was with
// one line of what happened and since when.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/charset.hpp"
#include "host/fetch_by_helper.hpp"
#include "library/library_texts.hpp"
#include "library/reply_library.hpp"
#include "support/loopback_server.hpp"
#include "support/recording_host.hpp"
#include "settings/settings.hpp"
#include "support/temp_dir.hpp"
#include "support/webdav_server.hpp"
#include "team/fingerprint.hpp"
#include "team/subscription.hpp"
#include "team/secret_files.hpp"
#include "team/subscription_check.hpp"
#include "team/subscription_refresh.hpp"
#include "team/team_pack.hpp"
#include "team/team_texts.hpp"
#include "test_places.hpp"

using namespace team;

namespace {

constexpr std::string_view kPackPath = "dav/春风/团队话术包.ini";
const Text kEarlier = "2026-12-13 09:00";
const Text kLater = "2026-12-13 09:30";

const SigningKey& upline_key()
{
    static const SigningKey key = SigningKey::generate();
    return key;
}

// The upline's own group of replies, as she publishes it.
std::string pack(const std::vector<std::pair<std::string, std::string>>& replies,
                 std::uint64_t version, const SigningKey& key = upline_key())
{
    library::ReplyLibrary library;
    const std::size_t group = *library.add_group(gbk("春风售后"));
    for (const auto& [title, text] : replies)
        library.add_reply(group, gbk(title), gbk(text));
    const std::array<std::size_t, 1> groups{group};
    return *team_pack_text({gbk("春风团队"), version}, key, library, groups);
}

const std::vector<std::pair<std::string, std::string>> kFirstReplies{
    {"退款", "七天无理由退款"}, {"发货", "下午四点前当天发"}, {"价格", "99元包邮"}};

class Subscribing : public testing::Test {
protected:
    Subscribing() { server.write_served(kPackPath, pack(kFirstReplies, 3)); }

    Subscription subscription(const Text& typed_fingerprint)
    {
        Text problem;
        const std::optional<Subscription> made = new_subscription(
            {server.url(
                 "/dav/%E6%98%A5%E9%A3%8E/%E5%9B%A2%E9%98%9F%E8%AF%9D%E6%9C%AF%E5%8C%85.ini"),
             Text(WebDavServer::kUser), typed_fingerprint},
            problem);
        EXPECT_TRUE(made) << to_desktop(problem);
        return made.value_or(Subscription{});
    }

    FetchOutcome fetch(const Subscription& before, const Text& now = kLater,
                       const std::string& password = std::string(WebDavServer::kPassword))
    {
        return fetch_team_pack(
            before, password, folder.path(),
            [](const FetchRequest& request) { return fetch_by_helper(TOOLBOX_FETCH, request); },
            now);
    }

    // Subscribed and holding version 3.
    Subscription held()
    {
        const FetchOutcome first =
            fetch(subscription(fingerprint(upline_key().public_key())), kEarlier);
        EXPECT_EQ(first.after.version, 3U) << to_desktop(first.line);
        return first.after;
    }

    std::string kept(const Subscription& s) const
    {
        return folder.read_file(
            subscribed_pack_path(folder.path(), s).substr(folder.path().size() + 1));
    }

    WebDavServer server;
    TempDir folder;
};

TEST_F(Subscribing, TakesTheFirstPackFromTheFingerprintAndKeepsItBesideTheLibrary)
{
    // Typed back as an agent would: full-width digits and dashes.
    Text typed = fingerprint(upline_key().public_key());
    typed[4] = '-';
    const FetchOutcome outcome = fetch(subscription(typed));
    EXPECT_EQ(outcome.after.version, 3U);
    EXPECT_EQ(outcome.after.key, upline_key().public_key());
    EXPECT_EQ(outcome.after.team, gbk("春风团队"));
    EXPECT_TRUE(outcome.after.problem.empty());
    EXPECT_EQ(outcome.after.current_since, kLater);
    EXPECT_EQ(to_desktop(outcome.line),
              "团队「春风团队」话术已更新到版本 3：新增 3 · 修改 0 · 删除 0");
    EXPECT_EQ(kept(outcome.after), server.read_served(kPackPath));
    EXPECT_TRUE(subscribed_pack_path(folder.path(), outcome.after).ends_with(".ini"));
}

TEST_F(Subscribing, RefusesAFirstPackSignedByAnotherKeyThanTheFingerprints)
{
    const SigningKey other = SigningKey::generate();
    const FetchOutcome outcome = fetch(subscription(fingerprint(other.public_key())));
    EXPECT_EQ(outcome.after.version, 0U);
    EXPECT_EQ(outcome.after.problem, gbk(kFingerprintMismatchMessage));
    EXPECT_EQ(to_desktop(outcome.line), std::string(kFingerprintMismatchMessage));
    EXPECT_TRUE(
        folder
            .read_file(
                subscribed_pack_path(folder.path(), outcome.after).substr(folder.path().size() + 1))
            .empty());
}

TEST_F(Subscribing, CountsWhatANewerPackAddsChangesAndRemoves)
{
    const Subscription before = held();
    server.write_served(kPackPath, pack({{"退款", "七天无理由退款"},
                                         {"发货", "下午五点前当天发"},
                                         {"赠品", "送小样两份"},
                                         {"会员", "满三单升级"}},
                                        4));
    const FetchOutcome outcome = fetch(before);
    EXPECT_EQ(outcome.after.version, 4U);
    EXPECT_EQ(to_desktop(outcome.line),
              "团队「春风团队」话术已更新到版本 4：新增 2 · 修改 1 · 删除 1");
    EXPECT_EQ(kept(outcome.after), server.read_served(kPackPath));
}

TEST_F(Subscribing, CountsAGroupOfBuiltInRepliesAsTheAgentIsShownIt)
{
    // The upline publishes a group of built-in replies she never edited,
    // then the same group with one of them edited.
    library::ReplyLibrary upline;
    const std::array<std::size_t, 1> builtin_group{0};
    const std::size_t shown = upline.groups()[0].replies.size();
    server.write_served(kPackPath,
                        *team_pack_text({gbk("春风团队"), 3}, upline_key(), upline, builtin_group));
    const FetchOutcome first = fetch(subscription(fingerprint(upline_key().public_key())));
    EXPECT_EQ(to_desktop(first.line), "团队「春风团队」话术已更新到版本 3：新增 " +
                                          std::to_string(shown) + " · 修改 0 · 删除 0");

    upline.set_text(upline.groups()[0].replies[0].id, gbk("改过的回复"));
    server.write_served(kPackPath,
                        *team_pack_text({gbk("春风团队"), 4}, upline_key(), upline, builtin_group));
    EXPECT_EQ(to_desktop(fetch(first.after).line),
              "团队「春风团队」话术已更新到版本 4：新增 0 · 修改 1 · 删除 0");
}

TEST_F(Subscribing, AnUnchangedPackCostsOneRequestWithoutABody)
{
    const Subscription before = held();
    const std::size_t requests = server.requests().size();
    const FetchOutcome outcome = fetch(before);
    ASSERT_EQ(server.requests(requests + 1).size(), requests + 1);
    EXPECT_TRUE(server.requests().back().starts_with("GET /dav/")) << server.requests().back();
    EXPECT_NE(server.requests().back().find(" 304 0 "), std::string::npos)
        << server.requests().back();
    EXPECT_EQ(to_desktop(outcome.line), "团队「春风团队」话术已是最新（版本 3）");
    EXPECT_EQ(outcome.after.current_since, kLater);
    EXPECT_FALSE(outcome.pack);
}

// A kept pack that the seller deleted, or that no longer reads whole, is
// asked for without the validators, which would only bring a 304 for it.
TEST_F(Subscribing, AKeptPackMissingOrDamagedIsFetchedWholeAgain)
{
    struct Case {
        const char* what;
        std::optional<std::string> kept; // nothing: the file deleted
    };
    const std::string whole = pack(kFirstReplies, 3);
    const Case cases[] = {
        {"deleted", std::nullopt},
        {"cut short", whole.substr(0, whole.size() / 2)},
        {"a reply changed",
         std::string(whole).replace(whole.find(gbk("99元")), gbk("99元").size(), gbk("19元"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Subscription before = held();
        const std::string name =
            subscribed_pack_path(folder.path(), before).substr(folder.path().size() + 1);
        if (c.kept)
            folder.write_file(name, *c.kept);
        else
            std::filesystem::remove(folder.file(name));
        const std::size_t requests = server.requests().size();
        const FetchOutcome outcome = fetch(before);
        ASSERT_EQ(server.requests(requests + 1).size(), requests + 1);
        EXPECT_NE(server.requests().back().find(" 200 "), std::string::npos)
            << server.requests().back();
        EXPECT_EQ(outcome.after.version, 3U);
        EXPECT_TRUE(outcome.pack);
        EXPECT_EQ(kept(outcome.after), server.read_served(kPackPath));
    }
}

// Subscriptions saved again after one was removed leave no key of it behind
// (its address and user least of all), also when several saves wait in turn.
TEST(SubscriptionSettings, ARemovedSubscriptionLeavesNoKeysBehind)
{
    const TempDir dir;
    RecordingHost host(dir.path());
    const auto team = [](const char* address) {
        Subscription s;
        s.address = address;
        s.user = "agent";
        s.fingerprint = "1234 5678 9012 3456 7890";
        return s;
    };
    const Subscription a = team("https://a.example/p.ini");
    const Subscription b = team("https://b.example/p.ini");
    const Subscription c = team("https://c.example/p.ini");
    save_subscriptions(host, {a, b, c});
    host.hold_writes = true;
    save_subscriptions(host, {a, b});
    save_subscriptions(host, {a});
    while (host.held_writes() > 0)
        host.run_held_write();
    host.tell_written();

    ASSERT_EQ(read_subscriptions(host).size(), 1U);
    const std::string settings = dir.read_file(SettingsPath(host).substr(dir.path().size() + 1));
    EXPECT_NE(settings.find("a.example"), std::string::npos);
    for (const char* gone : {"b.example", "c.example", "2=", "3="})
        EXPECT_EQ(settings.find(gone), std::string::npos) << gone << "\n" << settings;
}

TEST_F(Subscribing, AnUpdateLeavesTheSellersOwnLibraryFileByteForByte)
{
    const std::string own = gbk("[我的分组]\r\n标题1=退款\r\n内容1=我自己的退款说法\r\n");
    folder.write_file(library::kLibraryFileName, own);
    const Subscription before = held();
    server.write_served(kPackPath, pack({{"退款", "团队的新退款说法"}}, 4));
    EXPECT_EQ(fetch(before).after.version, 4U);
    EXPECT_EQ(folder.read_file(library::kLibraryFileName), own);
}

// What the server holds or does instead of a good newer pack, and the line.
struct Refusal {
    const char* name;
    std::function<void(WebDavServer&)> serve;
    std::string password;
    std::string_view message;
};

std::string tampered(std::string bytes)
{
    bytes[bytes.find(gbk("七天"))] ^= 1;
    return bytes;
}

TEST_F(Subscribing, AnythingButAGoodNewerPackKeepsTheLastGoodOne)
{
    const std::string password(WebDavServer::kPassword);
    const std::vector<Refusal> refusals{
        {"wrong password", [](WebDavServer&) {}, "app-password-2", kFetchLoginMessage},
        {"key changed",
         [](WebDavServer& s) {
             s.write_served(kPackPath, pack(kFirstReplies, 5, SigningKey::generate()));
         },
         password, kOtherKeyMessage},
        {"tampered",
         [](WebDavServer& s) { s.write_served(kPackPath, tampered(pack(kFirstReplies, 5))); },
         password, kBadSignatureMessage},
        {"cut",
         [](WebDavServer& s) {
             const std::string whole = pack(kFirstReplies, 5);
             s.write_served(kPackPath, whole.substr(0, whole.size() / 2));
         },
         password, kTeamPackDamagedMessage},
        {"html login page",
         [](WebDavServer& s) {
             s.write_served(kPackPath, "<html><body><form>登录</form></body></html>");
         },
         password, kNotTeamPackMessage},
        {"older version",
         [](WebDavServer& s) { s.write_served(kPackPath, pack(kFirstReplies, 2)); }, password,
         kReplayedMessage},
    };
    for (const Refusal& refusal : refusals) {
        SCOPED_TRACE(refusal.name);
        const Subscription before = held();
        const std::string good = kept(before);
        refusal.serve(server);
        const FetchOutcome outcome = fetch(before, kLater, refusal.password);
        EXPECT_EQ(outcome.after.version, 3U);
        EXPECT_EQ(outcome.after.key, upline_key().public_key());
        EXPECT_EQ(outcome.after.problem, gbk(refusal.message));
        EXPECT_EQ(outcome.after.failing_since, kLater);
        EXPECT_EQ(outcome.after.current_since, kEarlier);
        EXPECT_EQ(outcome.after.failures, 1U);
        EXPECT_EQ(to_desktop(outcome.line), "团队「春风团队」" + std::string(refusal.message) +
                                                "（自 2026-12-13 09:30 起团队话术不是最新的）");
        EXPECT_EQ(kept(before), good);
        server.write_served(kPackPath, pack(kFirstReplies, 3));
    }
}

TEST_F(Subscribing, AFailureKeepsTheTimeItBeganAndCountsTheFailuresInARow)
{
    const Subscription before = held();
    const FetchOutcome first = fetch(before, kLater, "wrong");
    const FetchOutcome second = fetch(first.after, "2026-12-13 10:00", "wrong");
    EXPECT_EQ(second.after.failing_since, kLater);
    EXPECT_EQ(second.after.failures, 2U);
    const FetchOutcome recovered = fetch(second.after, "2026-12-13 10:30");
    EXPECT_TRUE(recovered.after.problem.empty());
    EXPECT_TRUE(recovered.after.failing_since.empty());
    EXPECT_EQ(recovered.after.failures, 0U);
}

// Servers that are not WebDAV folders at all.
TEST(SubscriptionFetch, TellsMissingBusyAndSilentServersApart)
{
    LoopbackReply busy =
        LoopbackReply::status_page(503, "Service Unavailable", "<html>busy</html>");
    busy.headers = {"Retry-After: 3600"};
    LoopbackReply silent;
    silent.never_answer = true;
    LoopbackServer server;
    server.on("/missing", LoopbackReply::status_page(404, "Not Found", "<html>gone</html>"));
    server.on("/busy", busy);
    server.on("/silent", silent);
    server.on("/to-https", LoopbackReply::redirect("https://127.0.0.1:1/pack"));
    const std::pair<const char*, Text> cases[] = {
        {"/missing", gbk(kFetchMissingMessage)},
        {"/busy", gbk(kFetchStatusStart) + "503" + gbk(kFetchStatusEnd)},
        {"/silent", gbk(kFetchTooSlowMessage)},
        {"/to-https", gbk(kFetchOtherSchemeMessage)},
    };
    const TempDir folder;
    for (const auto& [target, message] : cases) {
        SCOPED_TRACE(target);
        Text problem;
        const std::optional<Subscription> made = new_subscription(
            {server.url(target), "", fingerprint(upline_key().public_key())}, problem);
        ASSERT_TRUE(made);
        const FetchOutcome outcome = fetch_team_pack(
            *made, "", folder.path(),
            [](const FetchRequest& request) { return fetch_by_helper(TOOLBOX_FETCH, request); },
            kLater);
        EXPECT_EQ(outcome.after.problem, message);
        EXPECT_EQ(outcome.after.version, 0U);
        if (std::string_view(target) == "/busy") {
            EXPECT_EQ(outcome.retry_after, "3600");
        }
    }
}

TEST(SubscriptionForm, NeedsAWebAddressAndAWholeFingerprint)
{
    const Text good = fingerprint(upline_key().public_key());
    const std::tuple<Text, Text, std::string_view> cases[] = {
        {"", good, kSubscribeAddressMessage},
        {"ftp://dav.example/pack.ini", good, kSubscribeAddressMessage},
        {"http://", good, kSubscribeAddressMessage},
        {"https://dav.example/pack.ini\r\nx", good, kSubscribeAddressMessage},
        {"https://dav.example/pack.ini", "", kSubscribeFingerprintMessage},
        {"https://dav.example/pack.ini", good.substr(0, good.size() - 1),
         kSubscribeFingerprintMessage},
    };
    for (const auto& [address, typed, message] : cases) {
        Text problem;
        EXPECT_FALSE(new_subscription({address, "", typed}, problem)) << address;
        EXPECT_EQ(problem, gbk(message)) << address;
    }
}

TEST(SubscriptionSettings, ReadBackAsSavedForSeveralTeams)
{
    const TempDir dir;
    RecordingHost host(dir.path());
    EXPECT_TRUE(read_subscriptions(host).empty());
    Subscription first;
    first.address = "https://dav.example/a/团队话术包.ini";
    first.user = "agent";
    first.fingerprint = fingerprint(upline_key().public_key());
    first.key = upline_key().public_key();
    first.team = gbk("春风团队");
    first.version = 12;
    first.etag = "\"5f-abc\"";
    first.last_modified = "Sun, 13 Dec 2026 08:00:00 GMT";
    first.current_since = kEarlier;
    first.problem = gbk(kFetchLoginMessage);
    first.failing_since = kLater;
    first.failures = 3;
    Subscription second;
    second.address = "http://127.0.0.1:8080/pack.ini";
    second.fingerprint = "1234 5678 9012 3456 7890";
    save_subscriptions(host, {first, second});
    host.finish_ini_writes();

    const std::vector<Subscription> read = read_subscriptions(host);
    ASSERT_EQ(read.size(), 2U);
    const Subscription& a = read[0];
    EXPECT_EQ(a.address, first.address);
    EXPECT_EQ(a.user, first.user);
    EXPECT_EQ(a.fingerprint, first.fingerprint);
    EXPECT_EQ(a.key, first.key);
    EXPECT_EQ(a.team, first.team);
    EXPECT_EQ(a.version, first.version);
    EXPECT_EQ(a.etag, first.etag);
    EXPECT_EQ(a.last_modified, first.last_modified);
    EXPECT_EQ(a.current_since, first.current_since);
    EXPECT_EQ(a.problem, first.problem);
    EXPECT_EQ(a.failing_since, first.failing_since);
    EXPECT_EQ(a.failures, first.failures);
    EXPECT_EQ(read[1].address, second.address);
    EXPECT_FALSE(read[1].key);
    EXPECT_EQ(read[1].version, 0U);
}

TEST(SubscriptionWait, DoublesAfterFailuresUpToABoundAndHonoursRetryAfter)
{
    using std::chrono::minutes;
    const std::tuple<std::uint32_t, Text, std::chrono::seconds> cases[] = {
        {0, "", minutes(30)},
        {1, "", minutes(60)},
        {2, "", minutes(120)},
        {4, "", minutes(480)},
        {40, "", minutes(480)},
        {0, "7200", minutes(120)},
        {3, "60", minutes(240)},
        {0, "99999999999", minutes(480)},
        {0, "Wed, 21 Oct 2026 07:28:00 GMT", minutes(30)},
        {0, "-5", minutes(30)},
    };
    for (const auto& [failures, retry_after, wait] : cases)
        EXPECT_EQ(next_fetch_wait(failures, retry_after), wait) << failures << " " << retry_after;
}

// Two teams at once, their passwords in the secrets as the subscription kept
// them: one team's trouble leaves the other's update and half hour alone.
TEST_F(Subscribing, SeveralTeamsAreFetchedEachOnItsOwn)
{
    const SigningKey second_key = SigningKey::generate();
    const std::string second_path = "dav/second.ini";
    server.write_served(second_path, pack({{"问候", "亲，在的"}}, 1, second_key));
    const TempDir secret_folder;
    SecretFiles secrets(secret_folder.path());
    const PackFetch by_helper = [](const FetchRequest& request) {
        return fetch_by_helper(TOOLBOX_FETCH, request);
    };
    const std::string password(WebDavServer::kPassword);
    std::vector<Subscription> subscriptions;
    const SubscribeForm forms[] = {
        {server.url("/dav/%E6%98%A5%E9%A3%8E/%E5%9B%A2%E9%98%9F%E8%AF%9D%E6%9C%AF%E5%8C%85.ini"),
         Text(WebDavServer::kUser), fingerprint(upline_key().public_key())},
        {server.url("/" + second_path), Text(WebDavServer::kUser),
         fingerprint(second_key.public_key())},
    };
    for (const SubscribeForm& form : forms) {
        SubscribeResult result =
            subscribe(form, password, subscriptions, secrets, folder.path(), by_helper, kEarlier);
        ASSERT_TRUE(result.subscription) << to_desktop(result.line);
        subscriptions.push_back(std::move(*result.subscription));
    }
    EXPECT_EQ(to_desktop(subscribe(forms[1], password, subscriptions, secrets, folder.path(),
                                   by_helper, kEarlier)
                             .line),
              std::string(kSubscribeTakenMessage));

    server.write_served(kPackPath, pack(kFirstReplies, 4));
    server.write_served(second_path, "<html>维护中</html>");
    const RefreshResult round =
        refresh_subscriptions(subscriptions, secrets, folder.path(), by_helper, kLater);
    ASSERT_EQ(round.after.size(), 2U);
    EXPECT_EQ(round.after[0].version, 4U) << to_desktop(round.lines[0]);
    EXPECT_EQ(round.after[1].version, 1U);
    EXPECT_EQ(round.after[1].problem, gbk(kNotTeamPackMessage));
    EXPECT_EQ(round.waits, (std::vector<std::chrono::seconds>{std::chrono::minutes(30),
                                                              std::chrono::minutes(60)}));
}

TEST_F(Subscribing, AFirstFetchThatFailsKeepsNeitherSubscriptionNorPassword)
{
    const TempDir secret_folder;
    SecretFiles secrets(secret_folder.path());
    const SubscribeForm form{server.url("/dav/none.ini"), Text(WebDavServer::kUser),
                             fingerprint(upline_key().public_key())};
    const SubscribeResult result = subscribe(
        form, std::string(WebDavServer::kPassword), {}, secrets, folder.path(),
        [](const FetchRequest& request) { return fetch_by_helper(TOOLBOX_FETCH, request); },
        kEarlier);
    EXPECT_FALSE(result.subscription);
    EXPECT_EQ(to_desktop(result.line), std::string(kFetchMissingMessage));
    EXPECT_EQ(secrets.read(webdav_password_name(form.address, form.user)).status,
              SecretStatus::Missing);
}

} // namespace
