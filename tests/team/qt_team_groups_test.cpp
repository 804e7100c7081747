// The team's replies on the real display and X clipboard: the pack the
// agent holds, read at start, listed in the library window as the team's
// marked group with the buttons that would change it disabled, copied into
// her own groups, and found and used by the picker.
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <array>
#include <gtest/gtest.h>

#include "host/charset.hpp"
#include "library/library_window_texts.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_library_window.hpp"
#include "platform/qt_picker_window.hpp"
#include "platform/qt_reply_library.hpp"
#include "support/held_team_pack.hpp"
#include "support/qt_app_fixture.hpp"

namespace {

constexpr std::string_view kTeamGroup = "【春风团队】春风售后";

class TeamLibrary : public AppFixture {
protected:
    // The agent holds the team's pack beside her library, as a fetch left it.
    TeamLibrary()
    {
        library::ReplyLibrary upline;
        const std::size_t group = *upline.add_group(gbk("春风售后"));
        upline.add_reply(group, gbk("退款"), gbk("七天无理由退款"));
        upline.add_reply(group, gbk("发货"), gbk("下午四点前当天发"));
        const std::array<std::size_t, 1> groups{group};
        hold_team_pack(folder(), upline, groups);
    }

    bool team_group_shown()
    {
        return program().library().library().find_group(gbk(kTeamGroup)).has_value();
    }

    LibraryWindow& library_window() { return program().reply_library().library_window(); }
    QPushButton* library_button(std::string_view caption)
    {
        for (QPushButton* button : library_window().findChildren<QPushButton*>())
            if (button->text() == ui_text(caption))
                return button;
        ADD_FAILURE() << "no button " << caption;
        return nullptr;
    }
};

} // namespace

TEST_F(TeamLibrary, TheTeamsGroupIsListedMarkedReadOnlyAndCopiedIntoTheSellersOwn)
{
    start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return team_group_shown(); }));
    program().reply_library().open_library();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&library_window()));

    auto* groups = library_window().findChild<QListWidget*>("groups");
    const QList<QListWidgetItem*> marked = groups->findItems(ui_text(kTeamGroup), Qt::MatchExactly);
    ASSERT_EQ(marked.size(), 1);
    groups->clearSelection();
    marked.front()->setSelected(true);
    process_events();
    auto* replies = library_window().findChild<QListView*>("replies");
    ASSERT_EQ(replies->model()->rowCount(), 2);

    for (const std::string_view caption :
         {library::kEditButton, library::kDeleteButton, library::kMoveButton, library::kUpButton,
          library::kDownButton, library::kAddButton, library::kRenameGroupButton,
          library::kDeleteGroupButton})
        EXPECT_FALSE(library_button(caption)->isEnabled()) << caption;
    EXPECT_TRUE(library_button(library::kUseButton)->isEnabled());
    EXPECT_TRUE(library_button(library::kCopyToOwnButton)->isEnabled());

    // Both picked, then copied: the seller's own group of that name holds them.
    replies->selectAll();
    process_events();
    library_button(library::kCopyToOwnButton)->click();
    process_events();
    EXPECT_EQ(library_window().findChild<QLabel*>("note")->text(),
              ui_text("已复制到我的话术 2 条"));
    const QList<QListWidgetItem*> own = groups->findItems(ui_text("春风售后"), Qt::MatchExactly);
    ASSERT_EQ(own.size(), 1);
    groups->clearSelection();
    own.front()->setSelected(true);
    process_events();
    EXPECT_EQ(replies->model()->rowCount(), 2);
    EXPECT_TRUE(library_button(library::kEditButton)->isEnabled());
    EXPECT_FALSE(library_button(library::kCopyToOwnButton)->isEnabled());
}

TEST_F(TeamLibrary, ThePickerFindsAndCopiesATeamsReply)
{
    start();
    ASSERT_TRUE(QTest::qWaitFor([this] { return team_group_shown(); }));
    PickerWindow picker(host(), program().library());
    picker.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    QTest::keyClicks(picker.search(), ui_text("xwsdq"));
    process_events();
    ASSERT_EQ(picker.rows()->model()->rowCount(), 1);
    EXPECT_EQ(picker.rows()->model()->index(0, 0).data().toString(), ui_text("下午四点前当天发"));
    QTest::keyClick(picker.search(), Qt::Key_Return);
    EXPECT_TRUE(wait_for_x_clipboard(gbk("下午四点前当天发")));
}
