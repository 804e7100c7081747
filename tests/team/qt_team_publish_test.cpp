// 发布到团队… in the real library window, against a real WebDAV server
// (Apache) through the real fetch helper: the dialog shows the fingerprint
// the pack on the server verifies with, a second publish raises the version,
// and a wrong password shows its line and changes nothing. The secrets go to
// files of a home of the test's own (no keyring on its bus).
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "host/charset.hpp"
#include "material/material_paths.hpp"
#include "material/material_store.hpp"
#include "material/picture_store.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_library_window.hpp"
#include "platform/qt_program.hpp"
#include "platform/qt_reply_library.hpp"
#include "platform/qt_team_publish_dialog.hpp"
#include "support/qt_app_fixture.hpp"
#include "support/qt_test_pictures.hpp"
#include "support/scoped_env.hpp"
#include "support/server_write_by_helper.hpp"
#include "support/temp_dir.hpp"
#include "support/webdav_server.hpp"
#include "team/fingerprint.hpp"
#include "team/team_pack.hpp"
#include "team/team_texts.hpp"
#include "window/control_names.hpp"

namespace {

constexpr int kPatienceMs = 30000;

class TeamPublish : public AppFixture {
protected:
    TeamPublish()
    {
        start();
        library().set_server_write(&server_write_by_helper);
        program().reply_library().open_library();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&library()));
    }

    LibraryWindow& library() { return program().reply_library().library_window(); }

    // Opens the dialog from the library window's button.
    TeamPublishDialog* open_dialog()
    {
        for (QPushButton* button : library().findChildren<QPushButton*>())
            if (button->text() == ui_text(team::kPublishButton))
                button->click();
        process_events();
        return library().findChild<TeamPublishDialog*>(ui_text(control::publish::kDialog));
    }

    template <typename W>
    static W* in(TeamPublishDialog* dialog, std::string_view name)
    {
        return dialog->findChild<W*>(ui_text(name));
    }

    // Fills the dialog, presses 发布 and waits for the outcome; gives it (UTF-8).
    std::string publish(TeamPublishDialog* dialog, const std::string& password)
    {
        in<QLineEdit>(dialog, control::publish::kTeam)->setText(QStringLiteral("春风团队"));
        in<QLineEdit>(dialog, control::publish::kAddress)
            ->setText(QString::fromStdString(server_.url("/dav/team/")));
        in<QLineEdit>(dialog, control::publish::kUser)
            ->setText(QString::fromStdString(std::string(WebDavServer::kUser)));
        in<QLineEdit>(dialog, control::publish::kPassword)
            ->setText(QString::fromStdString(password));
        auto* go = in<QPushButton>(dialog, control::publish::kGo);
        go->click();
        EXPECT_TRUE(QTest::qWaitFor([go] { return go->isEnabled(); }, kPatienceMs));
        return in<QLabel>(dialog, control::publish::kOutcome)->text().toStdString();
    }

    std::string version_kept()
    {
        host().finish_ini_writes();
        const std::string file = settings_file();
        const std::string key = gbk("版本=");
        const std::size_t at = file.find(key);
        return at == std::string::npos ? "" : file.substr(at + key.size(), 1);
    }

    TempDir home_;
    ScopedEnv config_{"XDG_CONFIG_HOME", home_.path()};
    ScopedEnv no_bus_{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};
    WebDavServer server_;
};

} // namespace

TEST_F(TeamPublish, ShowsTheFingerprintThePackOnTheServerVerifiesWith)
{
    TeamPublishDialog* dialog = open_dialog();
    ASSERT_NE(dialog, nullptr);
    auto* groups = in<QListWidget>(dialog, control::publish::kGroups);
    ASSERT_GT(groups->count(), 0);
    groups->item(0)->setCheckState(Qt::Checked);

    const std::string shown = publish(dialog, std::string(WebDavServer::kPassword));
    const std::string start = "密钥指纹（发给团队核对）：";
    const std::size_t at = shown.find(start);
    ASSERT_NE(at, std::string::npos) << shown;
    const std::optional<Text> fingerprint =
        team::parse_fingerprint(shown.substr(at + start.size()));
    ASSERT_TRUE(fingerprint) << shown;
    const team::TeamPackReading read =
        team::read_team_pack(server_.read_served("dav/team/team-replies.ini"), {*fingerprint, {}});
    ASSERT_EQ(read.problem, team::TeamPackProblem::None);
    EXPECT_EQ(read.pack.version, 1U);
    EXPECT_EQ(version_kept(), "1");
    EXPECT_EQ(settings_file().find(WebDavServer::kPassword), std::string::npos);

    // Again, the password left empty: the one kept after the first publish.
    EXPECT_NE(publish(dialog, "").find("版本 2"), std::string::npos);
    EXPECT_EQ(version_kept(), "2");

    const std::string pack = server_.read_served("dav/team/team-replies.ini");
    EXPECT_EQ(publish(dialog, "wrong"),
              "WebDAV 用户名或应用密码不对，服务器拒绝了（401），没有发布。");
    EXPECT_EQ(server_.read_served("dav/team/team-replies.ini"), pack);
    EXPECT_EQ(version_kept(), "2");

    // Opened again later, the dialog shows the fingerprint to hand on.
    dialog->close();
    process_events();
    dialog = open_dialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(in<QLabel>(dialog, control::publish::kOutcome)
                  ->text()
                  .toStdString()
                  .find(to_desktop(*fingerprint)),
              std::string::npos);
}

TEST_F(TeamPublish, PublishesHerPostsWithTheirPicturesWhenAsked)
{
    // Her material library: one post of one picture.
    const Text material = material::material_folder(folder().path());
    const std::string picture =
        *material::store_picture(material::pictures_folder_path(material),
                                 std::get<material::CheckedPicture>(material::check_picture_bytes(
                                     encoded(filled(8, 8, Qt::red), "PNG"))));
    folder().write_file(material::posts_file_path(material).substr(folder().path().size() + 1),
                        material::posts_file_text({{1, 1765610000, gbk("新品到货"), {picture}}}));

    TeamPublishDialog* dialog = open_dialog();
    ASSERT_NE(dialog, nullptr);
    in<QListWidget>(dialog, control::publish::kGroups)->item(0)->setCheckState(Qt::Checked);
    dialog->findChild<QCheckBox*>()->setChecked(true);
    const std::string shown = publish(dialog, std::string(WebDavServer::kPassword));
    ASSERT_NE(shown.find("版本 1"), std::string::npos) << shown;
    EXPECT_TRUE(server_.served_exists("dav/team/图片/" + picture));
    const team::TeamPackReading read =
        team::read_team_pack(server_.read_served("dav/team/team-replies.ini"),
                             {*team::parse_fingerprint(shown.substr(shown.rfind("：") + 3)), {}});
    ASSERT_EQ(read.problem, team::TeamPackProblem::None);
    ASSERT_EQ(read.pack.posts.size(), 1U);
    EXPECT_EQ(read.pack.posts[0].pictures, std::vector<std::string>{picture});
}
