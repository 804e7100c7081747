// The teams' packs the agent holds, shown by the library service beside the
// seller's own replies: real pack files, signed as an upline signs them, in
// a real library folder. A team's group is listed, searched and used, never
// changed; its replies are copied into the seller's own groups; a damaged
// pack leaves out only its own team.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/charset.hpp"
#include "library/library_service.hpp"
#include "library/library_store.hpp"
#include "support/recording_host.hpp"
#include "support/temp_dir.hpp"
#include "team/fingerprint.hpp"
#include "team/subscription.hpp"
#include "team/team_groups.hpp"
#include "team/team_pack.hpp"
#include "window/control_names.hpp"

using namespace team;
using library::ReplyId;

namespace {

using Replies = std::vector<std::pair<std::string, std::string>>;

struct Team {
    std::string name;
    std::string group;
    Replies replies;
    SigningKey key = SigningKey::generate();
    std::string published{}; // a pack made otherwise, in place of the group above
};

// The upline's group of replies, published as a pack signed with her key.
std::string pack(const Team& team, std::uint64_t version = 1)
{
    if (!team.published.empty())
        return team.published;
    library::ReplyLibrary upline;
    const std::size_t group = *upline.add_group(gbk(team.group));
    for (const auto& [title, text] : team.replies)
        upline.add_reply(group, gbk(title), gbk(text));
    const std::array<std::size_t, 1> groups{group};
    return *team_pack_text({gbk(team.name), version}, team.key, upline, groups);
}

class TeamGroups : public testing::Test {
protected:
    // The agent holds each team's pack beside her library, as a fetch left it.
    void hold(const std::vector<const Team*>& teams)
    {
        std::vector<Subscription> subscriptions;
        for (const Team* team : teams) {
            Subscription s;
            s.address = "https://dav.example/" + team->name;
            s.fingerprint = fingerprint(team->key.public_key());
            s.key = team->key.public_key();
            s.team = gbk(team->name);
            s.version = 1;
            folder.write_file(pack_name(s), pack(*team));
            subscriptions.push_back(s);
        }
        save_subscriptions(host, subscriptions);
        host.finish_ini_writes();
        show_team_groups(host, service);
    }

    std::string pack_name(const Subscription& s) const
    {
        return subscribed_pack_path(folder.path(), s).substr(folder.path().size() + 1);
    }

    std::vector<std::string> group_names()
    {
        std::vector<std::string> names;
        for (const library::ReplyGroup& group : service.refresh(host).groups())
            names.push_back(to_desktop(group.name));
        return names;
    }

    std::optional<std::size_t> group(std::string_view shown_name)
    {
        return service.refresh(host).find_group(gbk(shown_name));
    }

    ReplyId reply(std::string_view shown_group, std::size_t index)
    {
        const std::size_t g = *group(shown_group);
        return service.library().groups()[g].replies[index].id;
    }

    std::string library_file() const { return folder.read_file("话术.ini"); }

    TempDir folder;
    RecordingHost host{folder.path()};
    library::LibraryService service;
    Team spring{
        "春风团队", "春风售后", {{"退款", "七天无理由退款"}, {"发货", "今天发货，共{金额}元"}}};
    Team autumn{"秋实团队", "秋实新品", {{"上新", "秋季新品到了"}}};
};

} // namespace

TEST_F(TeamGroups, EachTeamsGroupFollowsTheSellersOwnMarkedAndReadOnly)
{
    const std::size_t own = service.refresh(host).groups().size();
    hold({&spring, &autumn});
    const std::vector<std::string> names = group_names();
    ASSERT_EQ(names.size(), own + 2);
    EXPECT_EQ(names[own], "【春风团队】春风售后");
    EXPECT_EQ(names[own + 1], "【秋实团队】秋实新品");
    const library::ReplyGroup& team_group = service.library().groups()[own];
    EXPECT_TRUE(team_group.read_only());
    ASSERT_EQ(team_group.replies.size(), 2U);
    EXPECT_EQ(to_desktop(team_group.replies[0].title), "退款");
    EXPECT_EQ(to_desktop(team_group.replies[1].text), "今天发货，共{金额}元");
    for (std::size_t g = 0; g < own; ++g)
        EXPECT_FALSE(service.library().groups()[g].read_only()) << names[g];
}

TEST_F(TeamGroups, ABuiltInGroupShowsEveryReplyAsTheUplineSeesIt)
{
    // She publishes a group of built-in replies: one of them edited, one
    // hidden, the others as they came, and a reply of her own added.
    library::ReplyLibrary upline;
    const ReplyId edited = upline.groups()[0].replies[1].id;
    upline.set_text(edited, gbk("改过的回复"));
    const library::Reply hidden = upline.groups()[0].replies[2];
    upline.set_hidden(hidden.id, true);
    upline.add_reply(0, gbk("我的"), gbk("我自己的话术"));
    const std::array<std::size_t, 1> groups{0};
    spring.published = *team_pack_text({gbk(spring.name), 1}, spring.key, upline, groups);
    hold({&spring});

    const library::ReplyGroup& sent = upline.groups()[0];
    const std::optional<std::size_t> shown = group("【春风团队】" + to_desktop(sent.name));
    ASSERT_TRUE(shown);
    std::vector<std::pair<Text, Text>> seen;
    for (const library::Reply& reply : sent.replies)
        if (!reply.hidden)
            seen.emplace_back(reply.title, reply.text);
    const library::ReplyList& replies = service.library().groups()[*shown].replies;
    ASSERT_EQ(replies.size(), seen.size());
    ASSERT_EQ(seen.size(), sent.replies.size() - 1);
    for (std::size_t i = 0; i < replies.size(); ++i) {
        EXPECT_EQ(replies[i].title, seen[i].first) << i;
        EXPECT_EQ(replies[i].text, seen[i].second) << i;
        EXPECT_NE(replies[i].text, hidden.text) << i;
    }
    EXPECT_EQ(to_desktop(replies[1].text), "改过的回复");
    EXPECT_EQ(to_desktop(replies[replies.size() - 1].text), "我自己的话术");
}

TEST_F(TeamGroups, ATeamsReplyIsFoundAndUsedAsAnyReply)
{
    hold({&spring});
    const ReplyId shipping = reply("【春风团队】春风售后", 1);
    const auto index = service.index();
    std::vector<std::size_t> all(service.library().groups().size());
    for (std::size_t g = 0; g < all.size(); ++g)
        all[g] = g;
    for (const char* query : {"发货", "fh", "共{金额}"}) {
        const std::vector<ReplyId> found = index->filter(gbk(query), all);
        EXPECT_NE(std::find(found.begin(), found.end(), shipping), found.end()) << query;
    }

    host.control(control::金额).content = "9.90";
    const library::ChangeOutcome used = service.use(host, shipping);
    EXPECT_EQ(to_desktop(host.clipboard), "今天发货，共9.90元");
    EXPECT_EQ(to_desktop(used.note), "已复制");
    host.finish_ini_writes();
    // Using it stamps nothing into the seller's file.
    EXPECT_EQ(library_file(), "");
}

TEST_F(TeamGroups, EveryChangeOfATeamsReplyOrGroupIsRefused)
{
    hold({&spring});
    service.add_group(host, gbk("售后"));
    const std::size_t mine = *service.library().find_group(gbk("售后"));
    const std::size_t team_group = *group("【春风团队】春风售后");
    const ReplyId own_reply = *service.add_reply(host, mine, {gbk("问候"), gbk("您好"), {}}).reply;
    host.finish_ini_writes();
    const std::string file_before = library_file();

    using Change = std::function<void(ReplyId team_reply)>;
    const std::vector<std::pair<const char*, Change>> changes{
        {"edit",
         [&](ReplyId r) {
             service.edit(host, r, {gbk("改"), gbk("改过"), {}});
         }},
        {"delete", [&](ReplyId r) { service.remove(host, r); }},
        {"move down", [&](ReplyId r) { service.move_by(host, r, 1); }},
        {"move to an own group", [&](ReplyId r) { service.move_to_group(host, r, mine); }},
        {"move an own reply in",
         [&](ReplyId) { service.move_to_group(host, own_reply, team_group); }},
        {"add a reply",
         [&](ReplyId) {
             service.add_reply(host, team_group, {gbk("新"), gbk("新"), {}});
         }},
        {"rename the group", [&](ReplyId) { service.rename_group(host, team_group, gbk("别的")); }},
        {"delete the group", [&](ReplyId) { service.remove_group(host, team_group); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change(reply("【春风团队】春风售后", 0));
        host.finish_ini_writes();
        EXPECT_EQ(library_file(), file_before);
        EXPECT_EQ(group_names().back(), "【春风团队】春风售后");
        const library::ReplyGroup& shown = service.library().groups()[team_group];
        ASSERT_EQ(shown.replies.size(), 2U);
        EXPECT_EQ(to_desktop(shown.replies[0].text), "七天无理由退款");
        EXPECT_EQ(service.library().place_of(own_reply)->group, mine);
    }
    EXPECT_FALSE(service.can_undo_deletion());
}

TEST_F(TeamGroups, CopiedRepliesBecomeTheSellersOwnOnce)
{
    hold({&spring});
    const std::array<ReplyId, 2> both{reply("【春风团队】春风售后", 0),
                                      reply("【春风团队】春风售后", 1)};
    const std::string pack_file = folder.read_file(pack_name(read_subscriptions(host)[0]));

    const library::ChangeOutcome copied = service.copy_to_own(host, both);
    EXPECT_TRUE(copied.saved);
    EXPECT_EQ(to_desktop(copied.note), "已复制到我的话术 2 条");
    const std::optional<std::size_t> own = service.library().find_group(gbk("春风售后"));
    ASSERT_TRUE(own);
    EXPECT_FALSE(service.library().groups()[*own].read_only());
    ASSERT_EQ(service.library().groups()[*own].replies.size(), 2U);

    // Copied again: nothing new.
    EXPECT_EQ(to_desktop(service.copy_to_own(host, both).note), "已复制到我的话术 0 条");
    host.finish_ini_writes();

    // In the seller's file for the next start; the team's pack untouched,
    // and a team update leaves the copies as they are.
    library::LibraryService next;
    show_team_groups(host, next);
    const library::ReplyLibrary& read = next.refresh(host);
    const std::size_t own_again = *read.find_group(gbk("春风售后"));
    EXPECT_EQ(read.groups()[own_again].replies.size(), 2U);
    EXPECT_EQ(to_desktop(read.groups()[own_again].replies[1].text), "今天发货，共{金额}元");
    EXPECT_EQ(folder.read_file(pack_name(read_subscriptions(host)[0])), pack_file);
    EXPECT_TRUE(read.find_group(gbk("【春风团队】春风售后")));
}

TEST_F(TeamGroups, ADamagedPackLeavesOutOnlyItsTeam)
{
    // The seller's own library, with a reply of hers.
    service.add_group(host, gbk("售后"));
    service.add_reply(host, *service.library().find_group(gbk("售后")),
                      {gbk("问候"), gbk("您好"), {}});
    host.finish_ini_writes();
    const std::string own_file = library_file();

    struct Damage {
        const char* what;
        std::function<std::string(const std::string&)> made;
    };
    const std::vector<Damage> damages{
        {"cut short", [](const std::string& p) { return p.substr(0, p.size() / 2); }},
        {"a byte changed",
         [](const std::string& p) {
             std::string changed = p;
             changed.replace(changed.find(gbk("七天")), gbk("七天").size(), gbk("八天"));
             return changed;
         }},
        {"not a pack", [](const std::string&) { return std::string("<html>login</html>"); }},
        {"missing", [](const std::string&) { return std::string(); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        hold({&spring, &autumn});
        const Subscription spring_held = read_subscriptions(host)[0];
        const std::string name = pack_name(spring_held);
        const std::string damaged = damage.made(folder.read_file(name));
        if (damaged.empty())
            std::filesystem::remove(folder.file(name));
        else
            folder.write_file(name, damaged);

        library::LibraryService fresh;
        show_team_groups(host, fresh);
        const library::ReplyLibrary& read = fresh.refresh(host);
        EXPECT_FALSE(read.find_group(gbk("【春风团队】春风售后")));
        EXPECT_TRUE(read.find_group(gbk("【秋实团队】秋实新品")));
        const std::optional<std::size_t> own = read.find_group(gbk("售后"));
        ASSERT_TRUE(own);
        EXPECT_EQ(to_desktop(read.groups()[*own].replies[0].text), "您好");
        EXPECT_EQ(library_file(), own_file);
    }
}
