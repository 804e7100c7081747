// 订阅团队话术… in the real library window, against a real WebDAV server
// (Apache) through the real fetch helper: a subscription is kept only with
// the upline's fingerprint and the folder's password, 立即更新 tells what a
// new publish changed in the library window's line and an unchanged pack
// tells nothing, a silent server never holds the window, and 取消订阅
// forgets the team with its password and pack file. The secrets go to files
// of a home of the test's own (no keyring on its bus).
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "host/charset.hpp"
#include "library/reply_library.hpp"
#include "places/maker_places.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_library_window.hpp"
#include "platform/qt_program.hpp"
#include "platform/qt_reply_library.hpp"
#include "platform/qt_team_fetching.hpp"
#include "platform/qt_team_subscribe_dialog.hpp"
#include "support/loopback_server.hpp"
#include "support/qt_app_fixture.hpp"
#include "support/scoped_env.hpp"
#include "support/temp_dir.hpp"
#include "support/webdav_server.hpp"
#include "team/fingerprint.hpp"
#include "team/secret_store.hpp"
#include "team/subscription.hpp"
#include "team/team_pack.hpp"
#include "team/team_texts.hpp"
#include "test_places.hpp"
#include "window/control_names.hpp"

namespace {

// The helper's own bound on a fetch is 10 s; the machine may be loaded.
constexpr int kPatienceMs = 60000;
constexpr std::string_view kPackPath = "dav/team/team-replies.ini";

using Replies = std::vector<std::pair<std::string, std::string>>;

const team::SigningKey& upline_key()
{
    static const team::SigningKey key = team::SigningKey::generate();
    return key;
}

// The upline's group of replies as she publishes it.
std::string pack(const Replies& replies, std::uint64_t version,
                 const team::SigningKey& key = upline_key())
{
    library::ReplyLibrary library;
    const std::size_t group = *library.add_group(gbk("春风售后"));
    for (const auto& [title, text] : replies)
        library.add_reply(group, gbk(title), gbk(text));
    const std::array<std::size_t, 1> groups{group};
    return *team::team_pack_text({gbk("春风团队"), version}, key, library, groups);
}

const Replies kFirstReplies{{"退款", "七天无理由退款"}, {"发货", "下午四点前当天发"}};

std::string upline_fingerprint()
{
    return to_desktop(team::fingerprint(upline_key().public_key()));
}

class TeamSubscribe : public AppFixture {
protected:
    TeamSubscribe()
    {
        server_.write_served(kPackPath, pack(kFirstReplies, 1));
        start();
        program().team_fetching().set_fetch_helper(TOOLBOX_FETCH);
        program().reply_library().open_library();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&library()));
        dialog_ = open_dialog();
    }

    LibraryWindow& library() { return program().reply_library().library_window(); }

    // Opens the dialog from the library window's button.
    TeamSubscribeDialog* open_dialog()
    {
        for (QPushButton* button : library().findChildren<QPushButton*>())
            if (button->text() == ui_text(team::kSubscribeButton))
                button->click();
        process_events();
        auto* dialog =
            library().findChild<TeamSubscribeDialog*>(ui_text(control::subscribe::kDialog));
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }

    template <typename W>
    W* in(std::string_view name)
    {
        return dialog_->findChild<W*>(ui_text(name));
    }

    std::string outcome() { return in<QLabel>(control::subscribe::kOutcome)->text().toStdString(); }

    // Presses the button and waits until the dialog takes presses again;
    // gives the outcome line (UTF-8).
    std::string press_and_wait(std::string_view button)
    {
        in<QPushButton>(button)->click();
        auto* go = in<QPushButton>(control::subscribe::kGo);
        EXPECT_TRUE(QTest::qWaitFor([go] { return go->isEnabled(); }, kPatienceMs));
        return outcome();
    }

    std::string subscribe(const std::string& address, const std::string& fingerprint,
                          std::string_view password = WebDavServer::kPassword)
    {
        in<QLineEdit>(control::subscribe::kAddress)->setText(QString::fromStdString(address));
        in<QLineEdit>(control::subscribe::kUser)
            ->setText(QString::fromStdString(std::string(WebDavServer::kUser)));
        in<QLineEdit>(control::subscribe::kPassword)
            ->setText(QString::fromStdString(std::string(password)));
        in<QLineEdit>(control::subscribe::kFingerprint)
            ->setText(QString::fromStdString(fingerprint));
        return press_and_wait(control::subscribe::kGo);
    }

    std::string pack_address() const { return server_.url("/dav/team/team-replies.ini"); }

    // What the library window's line says of the teams (UTF-8); empty when
    // it says nothing.
    std::string team_news()
    {
        auto* line = library().findChild<QLabel*>("teamNews");
        return line->isVisible() ? line->text().toStdString() : std::string();
    }

    std::string saved_settings()
    {
        host().finish_ini_writes();
        return settings_file();
    }

    // The files kept for the subscription: the password beside the program's
    // other secrets, the team's pack beside the library.
    std::string password_file() const
    {
        return home_.path() + "/" + std::string(maker::kProgramId) + "/" +
               team::webdav_password_name(pack_address(), Text(WebDavServer::kUser));
    }
    std::string pack_file() const
    {
        team::Subscription s;
        s.fingerprint = team::fingerprint(upline_key().public_key());
        return team::subscribed_pack_path(folder().path(), s);
    }

    TempDir home_;
    ScopedEnv config_{"XDG_CONFIG_HOME", home_.path()};
    ScopedEnv no_bus_{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};
    WebDavServer server_;
    TeamSubscribeDialog* dialog_ = nullptr;
};

bool exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

} // namespace

TEST_F(TeamSubscribe, KeepsASubscriptionOnlyWithTheUplinesFingerprintAndThePassword)
{
    const std::string other_fingerprint =
        to_desktop(team::fingerprint(team::SigningKey::generate().public_key()));
    struct Case {
        const char* what;
        std::string fingerprint;
        std::string_view password;
        std::string line;
        bool kept;
    };
    const std::vector<Case> cases{
        {"another key's fingerprint", other_fingerprint, WebDavServer::kPassword,
         "团队话术包的密钥指纹与上线给的指纹不符，没有订阅。", false},
        {"a wrong password", upline_fingerprint(), "wrong",
         "团队话术地址的用户名或密码不对（401），团队话术没有更新。", false},
        {"the upline's fingerprint", upline_fingerprint(), WebDavServer::kPassword,
         "团队「春风团队」话术已更新到版本 1：新增 2 · 修改 0 · 删除 0", true},
        {"the same address again", upline_fingerprint(), WebDavServer::kPassword,
         "已经订阅了这个地址。", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(subscribe(pack_address(), c.fingerprint, c.password), c.line) << c.what;
        EXPECT_EQ(in<QListWidget>(control::subscribe::kTeams)->count(), c.kept ? 1 : 0) << c.what;
        EXPECT_EQ(saved_settings().find(pack_address()) != std::string::npos, c.kept) << c.what;
        EXPECT_EQ(exists(password_file()), c.kept) << c.what;
        EXPECT_EQ(exists(pack_file()), c.kept) << c.what;
        EXPECT_TRUE(in<QLineEdit>(control::subscribe::kPassword)->text().isEmpty()) << c.what;
    }
    EXPECT_EQ(saved_settings().find(WebDavServer::kPassword), std::string::npos);
    EXPECT_EQ(folder().read_file(pack_file().substr(folder().path().size() + 1)),
              server_.read_served(kPackPath));
}

TEST_F(TeamSubscribe, RefreshTellsWhatANewPackChangedAndAnUnchangedOneNothing)
{
    ASSERT_NE(subscribe(pack_address(), upline_fingerprint()).find("版本 1"), std::string::npos);

    server_.write_served(
        kPackPath,
        pack({{"退款", "十五天无理由退款"}, {"发货", "下午四点前当天发"}, {"赠品", "买二送一"}},
             2));
    const std::string changed = "团队「春风团队」话术已更新到版本 2：新增 1 · 修改 1 · 删除 0";
    EXPECT_EQ(press_and_wait(control::subscribe::kRefresh), changed);
    EXPECT_EQ(team_news(), changed);
    EXPECT_NE(saved_settings().find(gbk("版本1=2")), std::string::npos);
    EXPECT_EQ(folder().read_file(pack_file().substr(folder().path().size() + 1)),
              server_.read_served(kPackPath));

    // Unchanged: one conditional request answered 304, and the window's line
    // has nothing to tell.
    EXPECT_EQ(press_and_wait(control::subscribe::kRefresh),
              "团队「春风团队」话术已是最新（版本 2）");
    // The subscription's fetch, the update's, and this one.
    const std::vector<std::string> requests = server_.requests(3);
    ASSERT_EQ(requests.size(), 3U);
    EXPECT_EQ(requests.back().rfind("GET /dav/team/team-replies.ini 304 ", 0), 0U)
        << requests.back();
    EXPECT_EQ(team_news(), "");
}

TEST_F(TeamSubscribe, ASilentServerNeverHoldsTheWindow)
{
    LoopbackReply silent;
    silent.never_answer = true;
    LoopbackServer server(silent);
    in<QLineEdit>(control::subscribe::kAddress)
        ->setText(QString::fromStdString(server.url("/team-replies.ini")));
    in<QLineEdit>(control::subscribe::kFingerprint)
        ->setText(QString::fromStdString(upline_fingerprint()));
    in<QPushButton>(control::subscribe::kGo)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !server.requests().empty(); }, kPatienceMs));

    // While the server keeps silent the dialog says it is fetching, and the
    // main window still answers a press.
    EXPECT_EQ(outcome(), "正在下载团队话术包……");
    EXPECT_FALSE(in<QPushButton>(control::subscribe::kGo)->isEnabled());
    click(control::按钮3导航);
    EXPECT_FALSE(content(control::编辑框0).empty());
    EXPECT_EQ(outcome(), "正在下载团队话术包……") << "the fetch still waits";

    // The helper gives up on its own, and nothing is subscribed.
    auto* go = in<QPushButton>(control::subscribe::kGo);
    ASSERT_TRUE(QTest::qWaitFor([go] { return go->isEnabled(); }, kPatienceMs));
    EXPECT_EQ(outcome(), "团队话术服务器太慢，没有等它，团队话术没有更新。");
    EXPECT_EQ(in<QListWidget>(control::subscribe::kTeams)->count(), 0);
    EXPECT_EQ(saved_settings().find(server.url("/")), std::string::npos);
}

TEST_F(TeamSubscribe, UnsubscribingForgetsTheTeamItsPasswordAndItsPack)
{
    ASSERT_NE(subscribe(pack_address(), upline_fingerprint()).find("版本 1"), std::string::npos);
    ASSERT_NE(saved_settings().find(pack_address()), std::string::npos);
    ASSERT_TRUE(exists(password_file()));
    ASSERT_TRUE(exists(pack_file()));

    auto* teams = in<QListWidget>(control::subscribe::kTeams);
    teams->setCurrentRow(0);
    EXPECT_EQ(press_and_wait(control::subscribe::kUnsubscribe),
              "已取消订阅团队「春风团队」，它的团队话术和密码已删除。");
    EXPECT_EQ(teams->count(), 0);
    EXPECT_NE(saved_settings().find(gbk("数量=0")), std::string::npos);
    EXPECT_FALSE(exists(password_file()));
    EXPECT_FALSE(exists(pack_file()));

    // Started again, the program fetches no team.
    restart();
    EXPECT_TRUE(program().team_fetching().subscriptions().empty());
}
