// An upline's publish against a real WebDAV server (Apache) through the real
// fetch helper: the pack on the server verifies with the fingerprint she was
// shown, each publish raises its version, and a refused publish changes
// nothing anywhere: not the server, not the version, not the kept password.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "host/charset.hpp"
#include "settings/settings.hpp"
#include "support/recording_host.hpp"
#include "support/server_write_by_helper.hpp"
#include "support/team_folder_form.hpp"
#include "support/temp_dir.hpp"
#include "support/webdav_server.hpp"
#include "team/fingerprint.hpp"
#include "team/team_pack.hpp"
#include "team/team_publish.hpp"
#include "team/team_texts.hpp"

using namespace team;

namespace {

library::ReplyLibrary upline_library()
{
    library::ReplyLibrary library;
    const std::size_t own = *library.add_group(gbk("售后"));
    library.add_reply(own, gbk("退款"), gbk("七天无理由退款\r\n"));
    return library;
}

class Publishing : public ::testing::Test {
protected:
    PublishForm form(std::string password = std::string(WebDavServer::kPassword)) const
    {
        PublishForm f = team_folder_form(server, std::move(password));
        f.groups = {library.groups().size() - 1};
        return f;
    }

    PublishResult publish_with(const PublishForm& f, const PublishSettings& before)
    {
        return publish(f, before, library, secrets, &server_write_by_helper, scratch.path());
    }

    // The pack on the server, as an agent reads it with the given trust.
    TeamPackReading on_server(const TeamTrust& trust) const
    {
        return read_team_pack(server.read_served("dav/team/team-replies.ini"), trust);
    }

    WebDavServer server;
    TempDir settings;
    TempDir scratch;
    library::ReplyLibrary library = upline_library();
    SecretKeeping secrets = keep_secrets(nullptr, settings.path());
};

} // namespace

TEST_F(Publishing, PublishesAPackThatVerifiesWithTheFingerprintShown)
{
    const PublishResult first = publish_with(form(), {});
    ASSERT_TRUE(first.published) << to_desktop(first.message);
    EXPECT_EQ(first.after.version, 1U);
    EXPECT_NE(first.message.find(first.after.fingerprint), Text::npos) << "shown to hand on";
    const TeamPackReading read = on_server({*parse_fingerprint(first.after.fingerprint), {}});
    ASSERT_EQ(read.problem, TeamPackProblem::None);
    EXPECT_EQ(read.pack.team, gbk("春风团队"));
    EXPECT_EQ(read.pack.version, 1U);
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path())) << "the passing file is gone";

    // Again, with the password kept from the first publish: the version rises.
    const PublishResult second = publish_with(form(""), first.after);
    ASSERT_TRUE(second.published) << to_desktop(second.message);
    EXPECT_EQ(second.after.version, 2U);
    EXPECT_EQ(second.after.fingerprint, first.after.fingerprint);
    EXPECT_EQ(on_server({read.pack.key, 1}).pack.version, 2U);
}

TEST_F(Publishing, ARefusedPublishChangesNothing)
{
    const PublishResult first = publish_with(form(), {});
    ASSERT_TRUE(first.published) << to_desktop(first.message);
    const std::string pack = server.read_served("dav/team/team-replies.ini");
    PublishSettings other_key = first.after;
    other_key.fingerprint = "1111 2222 3333 4444 5555";
    struct Case {
        PublishForm form;
        PublishSettings before;
        std::string message; // UTF-8
    };
    PublishForm wrong_user = form("");
    wrong_user.user = "intruder";
    const std::vector<Case> cases{
        {form("wrong"), first.after,
         "WebDAV 用户名或应用密码不对，服务器拒绝了（401），没有发布。"},
        {wrong_user, first.after, "WebDAV 用户名或应用密码不对，服务器拒绝了（401），没有发布。"},
        {form(), other_key, "团队签名密钥与上次发布时的不同，没有发布：团队成员只接受原来的密钥。"},
    };
    for (const Case& c : cases) {
        const PublishResult refused = publish_with(c.form, c.before);
        EXPECT_FALSE(refused.published);
        EXPECT_EQ(refused.message, gbk(c.message));
        EXPECT_EQ(server.read_served("dav/team/team-replies.ini"), pack);
    }
    // The kept password is still the one the server took.
    EXPECT_TRUE(publish_with(form(""), first.after).published);
}

TEST_F(Publishing, NeverMakesANewKeyAfterTheFirstPublish)
{
    const PublishResult first = publish_with(form(), {});
    ASSERT_TRUE(first.published);
    SecretKeeping elsewhere = keep_secrets(nullptr, scratch.path()); // no key kept there
    const PublishResult refused =
        publish(form(), first.after, library, elsewhere, &server_write_by_helper, scratch.path());
    EXPECT_FALSE(refused.published);
    EXPECT_EQ(refused.message, gbk(kKeyLostMessage));
    EXPECT_EQ(on_server({*parse_fingerprint(first.after.fingerprint), {}}).pack.version, 1U);
}

TEST_F(Publishing, WritesThePackFileForAnyWebServer)
{
    PublishForm f = form();
    f.target = PublishTarget::File;
    f.file = scratch.file("团队话术包.ini");
    const PublishResult written = publish_with(f, {});
    ASSERT_TRUE(written.published) << to_desktop(written.message);
    const TeamPackReading read = read_team_pack(
        scratch.read_file("团队话术包.ini"), {*parse_fingerprint(written.after.fingerprint), {}});
    EXPECT_EQ(read.problem, TeamPackProblem::None);
    EXPECT_EQ(server.requests().size(), 0U);
}

TEST(PublishForm, SaysWhatIsMissing)
{
    PublishForm good;
    good.team = gbk("春风团队");
    good.address = "https://dav.example/team";
    good.user = "upline";
    good.groups = {0};
    struct Case {
        std::function<void(PublishForm&)> change;
        std::string_view message;
    };
    const std::vector<Case> cases{
        {[](PublishForm&) {}, ""},
        {[](PublishForm& f) { f.team.clear(); }, kTeamNameMissingMessage},
        {[](PublishForm& f) { f.team = "a\r\nb"; }, kTeamNameMissingMessage},
        {[](PublishForm& f) { f.team = Text(61, 'a'); }, kTeamNameMissingMessage},
        {[](PublishForm& f) { f.groups.clear(); }, kNoGroupsMessage},
        {[](PublishForm& f) { f.address = "ftp://dav.example/"; }, kAddressMissingMessage},
        {[](PublishForm& f) { f.address = "https://"; }, kAddressMissingMessage},
        {[](PublishForm& f) { f.user.clear(); }, kAddressMissingMessage},
        {[](PublishForm& f) { f.target = PublishTarget::File; }, kPackFileMissingMessage},
        {[](PublishForm& f) {
             f.target = PublishTarget::File;
             f.address.clear();
             f.file = "/tmp/x.ini";
         },
         ""},
        {[](PublishForm& f) {
             f.target = PublishTarget::File;
             f.file = "/tmp/x.ini";
             f.posts = {{1, 1765610000, "a", {}}};
         },
         kPostsNeedWebDavMessage},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        PublishForm f = good;
        cases[i].change(f);
        EXPECT_EQ(publish_form_problem(f), gbk(cases[i].message)) << i;
    }
}

TEST(PublishSettings, AreKeptInTheirOwnSectionOfTheSettingsFile)
{
    const TempDir dir;
    RecordingHost host(dir.path());
    EXPECT_EQ(read_publish_settings(host).version, 0U);
    const PublishSettings kept{gbk("春风团队"),
                               "https://dav.example/team",
                               "upline",
                               7,
                               "1234 5678 9012 3456 7890",
                               {std::string(64, 'a') + ".jpg", std::string(64, 'b') + ".png"}};
    save_publish_settings(host, kept);
    host.finish_ini_writes();
    const PublishSettings read = read_publish_settings(host);
    EXPECT_EQ(read.team, kept.team);
    EXPECT_EQ(read.address, kept.address);
    EXPECT_EQ(read.user, kept.user);
    EXPECT_EQ(read.version, 7U);
    EXPECT_EQ(read.fingerprint, kept.fingerprint);
    EXPECT_EQ(read.uploaded, kept.uploaded);
    const std::string file = dir.read_file("配置.ini");
    EXPECT_NE(file.find(gbk("[团队发布]")), std::string::npos) << file;
    EXPECT_EQ(file.find(WebDavServer::kPassword), std::string::npos);
}
