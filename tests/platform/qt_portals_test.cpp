// The picker's key and paste through the desktop's portals, against the
// stand-in portal on a D-Bus session of the test's own (the real portal needs
// a whole desktop): what the program asks, what it does with each answer,
// and what the seller sees where nothing may type for the program.
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/charset.hpp"
#include "platform/qt_global_shortcuts_portal.hpp"
#include "platform/qt_picker_paste.hpp"
#include "platform/qt_picker_window.hpp"
#include "platform/qt_remote_desktop_portal.hpp"
#include "support/qt_app_fixture.hpp"
#include "support/qt_private_portal.hpp"

namespace {

constexpr int kPatienceMs = 20000;
// Long enough for any answer the stand-in gives.
constexpr int kAnswerBoundMs = 20000;
// A silent portal is given up on after this.
constexpr int kShortBoundMs = 300;

const QString kCtrlV[] = {
    QStringLiteral("RemoteDesktop.NotifyKeyboardKeysym 65507 1"),
    QStringLiteral("RemoteDesktop.NotifyKeyboardKeysym 118 1"),
    QStringLiteral("RemoteDesktop.NotifyKeyboardKeysym 118 0"),
    QStringLiteral("RemoteDesktop.NotifyKeyboardKeysym 65507 0"),
};

struct PortalCase {
    const char* name;
    PrivatePortal::Mode mode;
    bool types; // the desktop lets the program type
};

void PrintTo(const PortalCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::vector<PortalCase> kPortalCases = {
    {"Allowing", PrivatePortal::Mode::Allow, true},
    {"Refused", PrivatePortal::Mode::Refuse, false},
    {"Silent", PrivatePortal::Mode::Silent, false},
    {"Missing", PrivatePortal::Mode::Missing, false},
};

QStringList keys_typed(PrivatePortal& portal)
{
    return portal.calls().filter(QStringLiteral("NotifyKeyboard"));
}

class Portals : public AppFixture, public ::testing::WithParamInterface<PortalCase> {
protected:
    static int bound_for(PrivatePortal::Mode mode)
    {
        return mode == PrivatePortal::Mode::Silent ? kShortBoundMs : kAnswerBoundMs;
    }
};

} // namespace

// The seller picks a reply with Enter: where the desktop lets the program
// type, Ctrl+V goes through the portal and nothing is said; else nothing is
// typed, the reply waits on the clipboard and the picker says so.
TEST_P(Portals, EnterPastesThroughThePortalOrSaysTheReplyIsOnTheClipboard)
{
    PrivatePortal portal(GetParam().mode);
    ASSERT_TRUE(portal.ready());
    write_settings(gbk("[配置]\r\n优惠代码=VIP888\r\n"));
    folder().write_file("话术.ini",
                        gbk("[我的话术]\r\n标题1=专属暗号\r\n内容1=您的优惠码是{优惠代码}\r\n"));
    start();
    RemoteDesktopPortal typist(host(), portal.connection(), bound_for(GetParam().mode));
    // A silent portal is given up on after the bound; nothing waits for it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return typist.state() != RemoteDesktopPortal::State::Asking; }, kPatienceMs));
    EXPECT_EQ(typist.state() == RemoteDesktopPortal::State::Ready, GetParam().types);

    PickerWindow picker(host(), program().library());
    paste_after_each_pick(picker, [&] { return typist.paste(); });
    picker.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    QTest::keyClicks(picker.search(), QStringLiteral("zsah"));
    QTest::keyClick(picker.search(), Qt::Key_Return);
    EXPECT_TRUE(wait_for_x_clipboard(gbk("您的优惠码是VIP888")));

    if (GetParam().types) {
        ASSERT_FALSE(portal.wait_for_call(kCtrlV[3]).isEmpty()) << "no Ctrl+V through the portal";
        EXPECT_EQ(keys_typed(portal), QStringList(std::begin(kCtrlV), std::end(kCtrlV)));
        EXPECT_FALSE(picker.copied_note()->isVisible());
    } else {
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return picker.copied_note()->isVisible(); }, kPatienceMs));
        EXPECT_EQ(picker.copied_note()->text(), QStringLiteral("已复制，按 Ctrl+V 粘贴"));
        EXPECT_EQ(keys_typed(portal), QStringList());
    }
}

// The picker's key bound by the desktop: only a bound key opens anything,
// and a portal that refuses or stays silent leaves the program as it was.
TEST_P(Portals, TheBoundKeySaysWhenItIsPressed)
{
    PrivatePortal portal(GetParam().mode);
    ASSERT_TRUE(portal.ready());
    GlobalShortcutsPortal shortcuts(portal.connection(), QStringLiteral("CTRL+ALT+k"),
                                    bound_for(GetParam().mode));
    QSignalSpy activated(&shortcuts, &GlobalShortcutsPortal::activated);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shortcuts.state() != GlobalShortcutsPortal::State::Asking; }, kPatienceMs));
    EXPECT_EQ(shortcuts.state() == GlobalShortcutsPortal::State::Bound, GetParam().types);
    switch (GetParam().mode) {
    case PrivatePortal::Mode::Missing: return;
    case PrivatePortal::Mode::Silent:
        // No session came, so there was nothing to bind the key to.
        EXPECT_FALSE(
            portal.wait_for_call(QStringLiteral("GlobalShortcuts.CreateSession")).isEmpty());
        EXPECT_EQ(portal.calls().filter(QStringLiteral("BindShortcuts")), QStringList());
        return;
    default:
        EXPECT_EQ(portal.wait_for_call(QStringLiteral("GlobalShortcuts.BindShortcuts")),
                  QStringLiteral("GlobalShortcuts.BindShortcuts pick CTRL+ALT+k"));
    }

    portal.press_bound_key();
    if (GetParam().types) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return activated.count() == 1; }, kPatienceMs));
        // Handed on, it lets the picker take the focus from the chat.
        EXPECT_EQ(activated.at(0).at(0).toString(), QStringLiteral("stand-in-activation"));
    } else {
        // The stand-in sends the signal before its answer to the press, so
        // one round of events after the answer has delivered it.
        process_events();
        EXPECT_EQ(activated.count(), 0);
    }
}

// The desktop may bind another key than the one offered, or none: the
// program hears which, in the desktop's own words, to tell the seller.
using BoundKey = AppFixture;

TEST_F(BoundKey, TheDesktopsWordsForTheKeyItBoundAreHeard)
{
    struct Case {
        std::optional<QString> answered; // none: the preferred trigger
        QString heard;
    };
    const std::vector<Case> cases = {
        {std::nullopt, QStringLiteral("CTRL+ALT+k")},
        {QStringLiteral("Ctrl+Shift+Y"), QStringLiteral("Ctrl+Shift+Y")},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heard.toStdString());
        PrivatePortal portal(PrivatePortal::Mode::Allow, c.answered);
        ASSERT_TRUE(portal.ready());
        GlobalShortcutsPortal shortcuts(portal.connection(), QStringLiteral("CTRL+ALT+k"),
                                        kAnswerBoundMs);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return shortcuts.state() == GlobalShortcutsPortal::State::Bound; }, kPatienceMs));
        EXPECT_EQ(shortcuts.trigger_described(), c.heard);
    }
}

INSTANTIATE_TEST_SUITE_P(Desktops, Portals, ::testing::ValuesIn(kPortalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The seller allows the program to type once: the desktop's restore token is
// kept in a section of its own, offered at the next start, and replaced by
// the new one that start gives.
using PortalLeave = AppFixture;

TEST_F(PortalLeave, TheDesktopsLeaveToTypeIsKeptAndOfferedAtTheNextStart)
{
    PrivatePortal portal(PrivatePortal::Mode::Allow);
    ASSERT_TRUE(portal.ready());
    write_settings(gbk("[配置]\r\n优惠代码=VIP888\r\n"));
    start();
    const auto start_typist = [&] {
        auto typist =
            std::make_unique<RemoteDesktopPortal>(host(), portal.connection(), kAnswerBoundMs);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return typist->state() == RemoteDesktopPortal::State::Ready; }, kPatienceMs));
        host().finish_ini_writes();
    };
    start_typist();
    EXPECT_EQ(portal.calls().filter(QStringLiteral("SelectDevices")),
              QStringList{QStringLiteral("RemoteDesktop.SelectDevices types=1 persist_mode=2 "
                                         "restore_token=")});
    EXPECT_EQ(settings_file(), gbk("[配置]\r\n优惠代码=VIP888\r\n[粘贴授权]\r\n"
                                   "restore_token=stand-in-token-1\r\n"));
    start_typist();
    EXPECT_EQ(portal.calls().filter(QStringLiteral("SelectDevices")).value(1),
              QStringLiteral("RemoteDesktop.SelectDevices types=1 persist_mode=2 "
                             "restore_token=stand-in-token-1"));
    EXPECT_NE(settings_file().find("restore_token=stand-in-token-2\r\n"), std::string::npos)
        << settings_file();
}

// The seller takes the leave to type back in the desktop's settings: the
// desktop ends the session, and the next pick types nothing and says the
// reply is on the clipboard.
TEST_F(PortalLeave, TakenBackItTypesNoMore)
{
    PrivatePortal portal(PrivatePortal::Mode::Allow);
    ASSERT_TRUE(portal.ready());
    start();
    RemoteDesktopPortal typist(host(), portal.connection(), kAnswerBoundMs);
    ASSERT_TRUE(QTest::qWaitFor([&] { return typist.state() == RemoteDesktopPortal::State::Ready; },
                                kPatienceMs));
    portal.revoke_keyboard();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return typist.state() == RemoteDesktopPortal::State::Unavailable; }, kPatienceMs));
    EXPECT_FALSE(typist.paste());
    EXPECT_EQ(keys_typed(portal), QStringList());
}
