// The team's posts on the real display and X clipboard: the posts of the
// pack the agent holds follow her own in the material window, marked with
// the team's name, used as hers are (their text copied) and never deleted by
// her; a post whose pictures have not all come is not shown.
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <array>
#include <gtest/gtest.h>
#include <variant>

#include "host/charset.hpp"
#include "library/library_store.hpp"
#include "material/material_paths.hpp"
#include "material/material_store.hpp"
#include "material/picture_store.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_material_window.hpp"
#include "support/held_team_pack.hpp"
#include "support/qt_app_fixture.hpp"
#include "support/qt_test_pictures.hpp"
#include "window/control_names.hpp"

namespace {

class TeamPostsWindow : public AppFixture {
protected:
    // The agent holds the team's pack and the pictures of its first post, as
    // a fetch broken off before the second post's picture left them.
    TeamPostsWindow()
    {
        const Text pictures =
            material::pictures_folder_path(material::material_folder(folder().path()));
        auto picture = [](QColor color) {
            return std::get<material::CheckedPicture>(
                material::check_picture_bytes(encoded(filled(8, 8, color), "PNG")));
        };
        const std::vector<material::Post> posts{
            {1,
             1765610000,
             gbk("春风新品到货"),
             {*material::store_picture(pictures, picture(Qt::red))}},
            {2, 1765600000, gbk("春风好评返图"), {material::picture_file_name(picture(Qt::blue))}}};
        library::ReplyLibrary upline;
        upline.add_reply(*upline.add_group(gbk("春风售后")), gbk("退款"), gbk("七天无理由退款"));
        const std::array<std::size_t, 1> groups{0};
        hold_team_pack(folder(), upline, groups, posts);
    }

    MaterialWindow& material() { return program().material_window(); }
};

} // namespace

TEST_F(TeamPostsWindow, TheTeamsPostIsMarkedUsableAndNeverDeleted)
{
    start();
    click(control::按钮素材库);
    ASSERT_TRUE(QTest::qWaitFor([&] { return material().isVisible(); }));
    auto* posts = material().findChild<QListView*>("posts");
    ASSERT_EQ(posts->model()->rowCount(), 1) << "the post without its picture is not shown";
    EXPECT_EQ(posts->model()->index(0, 0).data().toString(), ui_text("【春风团队】春风新品到货"));
    posts->setCurrentIndex(posts->model()->index(0, 0));
    process_events();
    EXPECT_FALSE(material().findChild<QPushButton*>("deletePost")->isEnabled());
    EXPECT_TRUE(material().findChild<QPushButton*>("copyPicture")->isEnabled());
    EXPECT_TRUE(material().findChild<QPushButton*>("stamp")->isEnabled());
    QTest::mouseClick(material().findChild<QPushButton*>("copyText"), Qt::LeftButton);
    EXPECT_TRUE(wait_for_x_clipboard(gbk("春风新品到货")));
}
