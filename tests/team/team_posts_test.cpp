// Team packs with the upline's material posts against a real WebDAV server
// (Apache) through the real fetch helper: each picture (a photo larger by far
// than a pack among them) goes up once however often she publishes and
// leaves the folder once no post shows it, an agent gets only the pictures
// she lacks, byte for byte, and a picture whose bytes do not give its name is
// refused and its post not shown until the right one comes.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "host/charset.hpp"
#include "host/fetch_by_helper.hpp"
#include "material/material_paths.hpp"
#include "material/material_store.hpp"
#include "material/picture_store.hpp"
#include "support/server_write_by_helper.hpp"
#include "support/stored_pictures.hpp"
#include "support/team_folder_form.hpp"
#include "support/temp_dir.hpp"
#include "support/webdav_server.hpp"
#include "team/fingerprint.hpp"
#include "team/subscription_check.hpp"
#include "team/team_pack.hpp"
#include "team/team_posts.hpp"
#include "team/team_publish.hpp"
#include "team/team_texts.hpp"
#include "test_places.hpp"

using namespace team;

namespace {

const Text kNow = "2026-12-13 09:30";

// A phone's photo: larger by far than a pack, and than what a pack's fetch
// takes.
const std::string kPhotoContent(20u << 20, 'p');

FetchAnswer helper_get(const FetchRequest& request)
{
    return fetch_by_helper(TOOLBOX_FETCH, request);
}

class TeamPosts : public ::testing::Test {
protected:
    TeamPosts()
    {
        library.add_reply(*library.add_group(gbk("售后")), gbk("退款"), gbk("七天无理由退款"));
        first = *material::store_picture(upline_pictures, png_picture("first"));
        second = *material::store_picture(upline_pictures, png_picture(kPhotoContent));
        posts = {{7, 1765610000, gbk("新品到货\r\n今天发货"), {first, second}},
                 {3, 1765600000, gbk("好评返图"), {second}}};
    }

    PublishForm form(std::string password = std::string(WebDavServer::kPassword)) const
    {
        PublishForm f = team_folder_form(server, std::move(password));
        f.groups = {0};
        f.posts = posts;
        f.pictures_folder = upline_pictures;
        return f;
    }

    PublishResult publish_posts(const PublishSettings& before, const std::string& password)
    {
        return publish(form(password), before, library, secrets, &server_write_by_helper,
                       scratch.path());
    }

    // Requests of the method for the picture that the server answered 2xx.
    std::size_t answered(std::string_view method, const std::string& name) const
    {
        std::size_t count = 0;
        for (const std::string& line : server.requests()) {
            std::istringstream fields(line);
            std::string verb, path;
            int status = 0;
            fields >> verb >> path >> status;
            count += verb == method && path.ends_with("/" + name) && status / 100 == 2;
        }
        return count;
    }

    Subscription subscription(const Text& fingerprint_given) const
    {
        Text problem;
        return *new_subscription({server.url("/dav/team/team-replies.ini"),
                                  Text(WebDavServer::kUser), fingerprint_given},
                                 problem);
    }

    FetchOutcome fetch(const Subscription& before) const
    {
        return fetch_team_pack(before, std::string(WebDavServer::kPassword), agent.path(),
                               &helper_get, kNow);
    }

    Text agent_pictures() const
    {
        return material::pictures_folder_path(material::material_folder(agent.path()));
    }

    std::string held_by_agent(const std::string& name) const
    {
        return agent.read_file(agent_pictures().substr(agent.path().size() + 1) + "/" + name);
    }

    bool agent_holds(const std::string& name) const
    {
        return std::filesystem::exists(agent_pictures() + "/" + name);
    }

    WebDavServer server;
    TempDir settings;
    TempDir scratch;
    TempDir upline;
    TempDir agent;
    Text upline_pictures = upline.path() + "/pictures";
    library::ReplyLibrary library;
    SecretKeeping secrets = keep_secrets(nullptr, settings.path());
    std::string first;
    std::string second;
    std::vector<material::Post> posts;
};

} // namespace

TEST_F(TeamPosts, EachPictureGoesUpOnceAndTheAgentIsShownThePosts)
{
    const PublishResult published = publish_posts({}, std::string(WebDavServer::kPassword));
    ASSERT_TRUE(published.published) << to_desktop(published.message);
    EXPECT_TRUE(server.served_exists("dav/team/team-replies.ini"));
    for (const std::string& name : {first, second}) {
        // Compared whole, told by size: the photo's bytes would fill the log.
        const std::string served = server.read_served("dav/team/图片/" + name);
        EXPECT_TRUE(served == png_picture(name == first ? "first" : kPhotoContent).bytes)
            << name << ": " << served.size() << " bytes served";
        EXPECT_EQ(answered("PUT", name), 1U) << name;
    }
    // Published again: the pack goes up, no picture does.
    const PublishResult again = publish_posts(published.after, "");
    ASSERT_TRUE(again.published) << to_desktop(again.message);
    EXPECT_EQ(again.after.version, 2U);
    for (const std::string& name : {first, second})
        EXPECT_EQ(answered("PUT", name), 1U) << name;

    const FetchOutcome taken = fetch(subscription(published.after.fingerprint));
    ASSERT_EQ(taken.after.version, 2U) << to_desktop(taken.line);
    EXPECT_EQ(taken.pictures_fetched, 2U);
    EXPECT_EQ(held_by_agent(first), png_picture("first").bytes);
    EXPECT_TRUE(held_by_agent(second) == png_picture(kPhotoContent).bytes)
        << held_by_agent(second).size() << " bytes held";
    const std::vector<TeamPost> shown = team_posts({taken.after}, agent.path());
    ASSERT_EQ(shown.size(), 2U);
    EXPECT_EQ(shown[0].team, gbk("春风团队"));
    EXPECT_EQ(shown[0].post.text, posts[0].text);
    EXPECT_EQ(shown[0].post.pictures, posts[0].pictures);
    EXPECT_EQ(shown[1].post.text, posts[1].text);

    // The pack unchanged: fetched again, no picture is.
    const FetchOutcome current = fetch(taken.after);
    EXPECT_EQ(current.after.problem, Text()) << to_desktop(current.line);
    EXPECT_EQ(current.pictures_fetched, 0U);
    for (const std::string& name : {first, second})
        EXPECT_EQ(answered("GET", name), 1U) << name;
}

TEST_F(TeamPosts, APictureNoPostShowsAnyMoreLeavesTheFolder)
{
    const PublishResult published = publish_posts({}, std::string(WebDavServer::kPassword));
    ASSERT_TRUE(published.published) << to_desktop(published.message);
    // The first post deleted: its first picture no post shows now, its
    // second the other post still does.
    posts.erase(posts.begin());
    const PublishResult again = publish_posts(published.after, "");
    ASSERT_TRUE(again.published) << to_desktop(again.message);
    EXPECT_EQ(again.message.find(gbk(kPicturesNotSentStart)), Text::npos)
        << to_desktop(again.message);
    EXPECT_FALSE(server.served_exists("dav/team/图片/" + first));
    EXPECT_TRUE(server.served_exists("dav/team/图片/" + second));
    EXPECT_EQ(again.after.uploaded, std::vector<std::string>{second});
    EXPECT_EQ(answered("PUT", second), 1U);

    // An agent shown the post that is left, whole.
    const FetchOutcome taken = fetch(subscription(again.after.fingerprint));
    ASSERT_EQ(taken.after.version, 2U) << to_desktop(taken.line);
    EXPECT_EQ(taken.pictures_missing, 0U);
    EXPECT_FALSE(agent_holds(first));
    ASSERT_EQ(team_posts({taken.after}, agent.path()).size(), 1U);

    // A picture taken out of the folder by other hands is forgotten all the
    // same: nothing left to send or take out.
    PublishSettings stale = again.after;
    stale.uploaded.push_back(first);
    const PublishResult third = publish_posts(stale, "");
    ASSERT_TRUE(third.published) << to_desktop(third.message);
    EXPECT_EQ(third.after.uploaded, std::vector<std::string>{second});
}

TEST_F(TeamPosts, APictureTheAgentHoldsIsNotFetched)
{
    const PublishResult published = publish_posts({}, std::string(WebDavServer::kPassword));
    ASSERT_TRUE(published.published) << to_desktop(published.message);
    ASSERT_TRUE(material::store_picture(agent_pictures(), png_picture(kPhotoContent)));
    const FetchOutcome taken = fetch(subscription(published.after.fingerprint));
    ASSERT_EQ(taken.after.version, 1U) << to_desktop(taken.line);
    EXPECT_EQ(taken.pictures_fetched, 1U);
    EXPECT_EQ(answered("GET", first), 1U);
    EXPECT_EQ(answered("GET", second), 0U);
    EXPECT_EQ(team_posts({taken.after}, agent.path()).size(), 2U);
}

TEST_F(TeamPosts, ATamperedPictureIsRefusedUntilTheRightOneComes)
{
    const PublishResult published = publish_posts({}, std::string(WebDavServer::kPassword));
    ASSERT_TRUE(published.published) << to_desktop(published.message);
    Subscription held = subscription(published.after.fingerprint);
    // Each a picture, or not one, whose bytes do not give the name it lies under.
    for (const std::string& bytes :
         {png_picture("changed").bytes, std::string("<html>gone</html>")}) {
        server.write_served("dav/team/图片/" + first, bytes);
        const FetchOutcome taken = fetch(held);
        ASSERT_EQ(taken.after.version, 1U) << to_desktop(taken.line);
        EXPECT_EQ(taken.pictures_missing, 1U);
        EXPECT_NE(taken.line.find(gbk(kPicturesMissingStart)), Text::npos)
            << to_desktop(taken.line);
        EXPECT_FALSE(agent_holds(first));
        EXPECT_TRUE(agent_holds(second));
        // Only the post whose pictures are all held is shown.
        const std::vector<TeamPost> shown = team_posts({taken.after}, agent.path());
        ASSERT_EQ(shown.size(), 1U);
        EXPECT_EQ(shown[0].post.text, posts[1].text);
        held = taken.after;
    }
    // The right picture back on the server: the next fetch takes it up.
    server.write_served("dav/team/图片/" + first, png_picture("first").bytes);
    const FetchOutcome resumed = fetch(held);
    EXPECT_EQ(resumed.pictures_fetched, 1U) << to_desktop(resumed.line);
    EXPECT_EQ(held_by_agent(first), png_picture("first").bytes);
    EXPECT_EQ(team_posts({resumed.after}, agent.path()).size(), 2U);
}

TEST(TeamPackPosts, AreSignedWithThePackAndAPackWithoutThemReadsAsBefore)
{
    const SigningKey key = SigningKey::generate();
    library::ReplyLibrary library;
    library.add_reply(*library.add_group(gbk("售后")), gbk("退款"), gbk("七天无理由退款"));
    const std::array<std::size_t, 1> groups{0};
    const std::vector<material::Post> posts{
        {5, 1765610000, gbk("新品到货"), {std::string(64, 'a') + ".png"}}};
    const std::string with = *team_pack_text({gbk("春风团队"), 1}, key, library, groups, posts);
    const std::string without = *team_pack_text({gbk("春风团队"), 1}, key, library, groups);

    const TeamPackReading read = read_team_pack(with, {key.public_key(), std::nullopt});
    ASSERT_EQ(read.problem, TeamPackProblem::None);
    ASSERT_EQ(read.pack.posts.size(), 1U);
    EXPECT_EQ(read.pack.posts[0].text, posts[0].text);
    EXPECT_EQ(read.pack.posts[0].pictures, posts[0].pictures);
    const TeamPackReading old = read_team_pack(without, {key.public_key(), std::nullopt});
    EXPECT_EQ(old.problem, TeamPackProblem::None);
    EXPECT_TRUE(old.pack.posts.empty());
    EXPECT_EQ(old.pack.contents.groups.size(), read.pack.contents.groups.size());

    // A post's picture named anew after signing: the signature no longer holds.
    std::string changed = with;
    changed.replace(changed.find(std::string(64, 'a')), 64, std::string(64, 'b'));
    EXPECT_EQ(read_team_pack(changed, {key.public_key(), std::nullopt}).problem,
              TeamPackProblem::BadSignature);
}
