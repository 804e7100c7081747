// The update check: the version between the title's markers, and the whole
// check against a real HTTP server on the loopback serving the release page
// in UTF-8, with the program's own version taken from the window description.
#include "update/update_check.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "host/charset.hpp"
#include "host/program_output.hpp"
#include "support/loopback_server.hpp"
#include "support/recording_host.hpp"
#include "update/release_fetch.hpp"
#include "update/update_texts.hpp"
#include "window/control_table.hpp"
#include "window/control_names.hpp"
#include "test_places.hpp"

namespace {

// ---- text_between ----------------------------------------------------------

// Texts and markers in UTF-8 here; compared in GBK.
struct BetweenCase {
    ControlName name;
    std::string text;
    std::string before;
    std::string after;
    std::string expected;
};

void PrintTo(const BetweenCase& c, std::ostream* out)
{
    *out << c.name;
}

class TextBetween : public testing::TestWithParam<BetweenCase> {};

TEST_P(TextBetween, GivesThePartBetweenTheMarkers)
{
    const BetweenCase& c = GetParam();
    EXPECT_EQ(text_between(gbk(c.text), gbk(c.before), gbk(c.after)), gbk(c.expected));
}

const std::string kStart = "<title>Talvano工具箱";

INSTANTIATE_TEST_SUITE_P(
    Update, TextBetween,
    testing::Values(
        BetweenCase{"VersionInTitle", "<html><head>" + kStart + "1.9~下载</title>", kStart, "~",
                    "1.9"},
        BetweenCase{"FirstStartAndNextEndCount", kStart + "1.8~2.0~" + kStart + "2.1~", kStart, "~",
                    "1.8"},
        BetweenCase{"EndBeforeTheStartIsPassedOver", "~0.1~" + kStart + "2.0~", kStart, "~", "2.0"},
        BetweenCase{"BlanksAndBreaksKept", kStart + " 　1.9\t\r\n~", kStart, "~", " 　1.9\t\r\n"},
        BetweenCase{"StartAbsent", "<html><head><title>网盘分享 2.0~</title>", kStart, "~", ""},
        BetweenCase{"StartInOtherCase", "<TITLE>Talvano工具箱2.0~", kStart, "~", ""},
        BetweenCase{"EndAbsent", kStart + "2.0</title>", kStart, "~", ""},
        BetweenCase{"EndFollowsAtOnce", kStart + "~2.0~", kStart, "~", ""},
        BetweenCase{"EmptyText", "", kStart, "~", ""},
        BetweenCase{"WholeTextBetween", "[2.0]", "[", "]", "2.0"},
        // 皛 is B0 7E: its second byte is a "~" but never the end marker.
        BetweenCase{"EndNotInsideCharacter", kStart + "皛版2.0~", kStart, "~", "皛版2.0"},
        // 啊阿 is B0 A1 B0 A2; “ is A1 B0, found only across the two characters.
        BetweenCase{"StartNotAcrossCharacters", "啊阿2.0~", "“", "~", ""},
        BetweenCase{"ChineseMarkers", "版本：二点零。其他", "版本：", "。", "二点零"}),
    [](const testing::TestParamInfo<BetweenCase>& info) { return std::string(info.param.name); });

// ---- The whole check: fetch, read, offer ---------------------------------

constexpr const char* kTarget = "/s/release";

std::string title_page(const std::string& title)
{
    return "<html><head><meta charset=\"utf-8\"><title>" + title +
           "</title></head><body>网盘分享</body></html>";
}

std::string repeated(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

// The offer as the user reads it, for a version as found in the page (UTF-8).
Text offer(const std::string& version)
{
    return gbk("服务器最新版为V" + version + "，是否下载最新版?");
}

class UpdateCheck : public testing::Test {
protected:
    UpdateCheck()
    {
        const window::ControlEntry* label = window::find_control(control::标签0当前版);
        EXPECT_NE(label, nullptr);
        if (label)
            host.control(control::标签0当前版).content = gbk(label->caption);
    }

    // Fetches the page at `address` on the fetching thread, as the program
    // does, and offers what it says; false when the program ended in the
    // offer (the code is in exit_code).
    bool run_check(const Text& address)
    {
        ReleaseFetch fetch(address, [](const Text& page, const std::stop_token& stop) {
            return program_output(TOOLBOX_FETCH, {page}, stop);
        });
        const std::optional<ReleaseNews> news =
            fetch.wait_until(std::chrono::steady_clock::now() + std::chrono::seconds(30));
        EXPECT_TRUE(news.has_value()) << "the fetch ends within its own limits";
        if (!news)
            return true;
        try {
            offer_update(host, *news);
            return true;
        } catch (const ProgramExit& exit) {
            exit_code = exit.code;
            return false;
        }
    }

    LoopbackServer server;
    RecordingHost host;
    std::optional<int> exit_code;
};

TEST_F(UpdateCheck, OwnVersionIsTheHiddenLabelsCaption)
{
    EXPECT_EQ(host.control(control::标签0当前版).content, "1.9");
}

// A release page and the version offered, if any (UTF-8).
struct PageCase {
    ControlName name;
    LoopbackReply reply;
    std::optional<std::string> offered;
};

void PrintTo(const PageCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReleasePage : public UpdateCheck, public testing::WithParamInterface<PageCase> {};

TEST_P(ReleasePage, OffersOnlyAKnownDifferentVersion)
{
    const PageCase& c = GetParam();
    server.on(kTarget, c.reply);
    host.message_box_answer = MessageAnswer::No;

    ASSERT_TRUE(run_check(server.url(kTarget)));

    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_TRUE(server.requests()[0].starts_with(std::string("GET ") + kTarget + " "));
    if (c.offered) {
        ASSERT_EQ(host.message_boxes.size(), 1u);
        EXPECT_EQ(host.message_boxes[0].text, offer(*c.offered));
        EXPECT_EQ(host.message_boxes[0].buttons, MessageButtons::YesNo);
        EXPECT_EQ(host.message_boxes[0].caption, gbk("程序已更新"));
    } else {
        EXPECT_TRUE(host.message_boxes.empty()) << to_desktop(host.message_boxes[0].text);
    }
    // Answered No, or never asked: nothing opened, the start goes on.
    EXPECT_TRUE(host.opened.empty());
    EXPECT_EQ(host.control(control::标签0当前版).content, "1.9");
}

const std::string kTitle = "Talvano工具箱";

INSTANTIATE_TEST_SUITE_P(
    Update, ReleasePage,
    testing::Values(
        PageCase{"OwnVersion", LoopbackReply::ok(title_page(kTitle + "1.9~百度网盘")), {}},
        PageCase{"OwnVersionWithBlanksAround", LoopbackReply::ok(title_page(kTitle + "  1.9 ~")),
                 {}},
        PageCase{"OwnVersionAfterFullWidthBlank",
                 LoopbackReply::ok(title_page(kTitle + "　1.9　~")), {}},
        PageCase{"NewVersion", LoopbackReply::ok(title_page(kTitle + "2.0~百度网盘")), "2.0"},
        PageCase{"NewVersionShownWithItsFullWidthBlank",
                 LoopbackReply::ok(title_page(kTitle + "　2.0~")), "　2.0"},
        PageCase{"NewVersionShownWithItsBlanks", LoopbackReply::ok(title_page(kTitle + " 2.0 ~")),
                 " 2.0 "},
        PageCase{"LongerVersion", LoopbackReply::ok(title_page(kTitle + "1.90~")), "1.90"},
        PageCase{"OlderVersion", LoopbackReply::ok(title_page(kTitle + "1.8~")), "1.8"},
        // The tab makes the version differ; the box shows it without the tab.
        PageCase{"TabIsNotABlank", LoopbackReply::ok(title_page(kTitle + "\t1.9~")), "1.9"},
        PageCase{"ChineseVersion", LoopbackReply::ok(title_page(kTitle + "2.0正式版~")),
                 "2.0正式版"},
        // Only a successful answer is the release page, whatever an error
        // page's title says.
        PageCase{"NotFoundPageTellsNothing",
                 LoopbackReply::status_page(404, "Not Found", title_page(kTitle + "2.0~")), {}},
        PageCase{"ServerErrorPageTellsNothing",
                 LoopbackReply::status_page(500, "Internal Server Error",
                                            title_page(kTitle + "2.0~")),
                 {}},
        // What the page puts in the title is shown as plain characters, without
        // control characters, and cut beyond 32 bytes so that the box fits on
        // the screen; the version compared stays the one found.
        PageCase{"ControlCharactersLeftOut",
                 LoopbackReply::ok(title_page(kTitle + "\a2.0\x1B[2J\x7F 正式版\r\n~")),
                 "2.0[2J 正式版"},
        PageCase{"ControlCharacterAloneMakesADifferentVersion",
                 LoopbackReply::ok(title_page(kTitle + "1.9\x01~")), "1.9"},
        PageCase{"MarkupShownAsItIs",
                 LoopbackReply::ok(title_page(kTitle + "<b>2.0</b><img src=x>~")),
                 "<b>2.0</b><img src=x>"},
        PageCase{"LongVersionCut", LoopbackReply::ok(title_page(kTitle + std::string(5000, '9') + "~")),
                 std::string(32, '9') + "…"},
        // 版 is two bytes: 1 + 15 of them fill 31 bytes, the 16th would pass 32.
        PageCase{"LongVersionCutBetweenCharacters",
                 LoopbackReply::ok(title_page(kTitle + "1" + repeated("版", 2500) + "~")),
                 "1" + repeated("版", 15) + "…"},
        PageCase{"LinkMarkupCutLikeAnyText",
                 LoopbackReply::ok(title_page(kTitle + "<a href=\"file:///etc/passwd\">2.0</a>~")),
                 "<a href=\"file:///etc/passwd\">2.0…"},
        PageCase{"StartMarkerInCapitals", LoopbackReply::ok(title_page("TALVANO工具箱2.0~")), {}},
        PageCase{"NoEndMarker", LoopbackReply::ok(title_page(kTitle + "2.0")), {}},
        PageCase{"NoStartMarker", LoopbackReply::ok(title_page("网盘分享 2.0~")), {}},
        PageCase{"OnlyBlanksBetweenMarkers", LoopbackReply::ok(title_page(kTitle + " 　 ~")), {}},
        PageCase{"InvalidUtf8", LoopbackReply::ok(title_page(kTitle + "2.0~\xFF\xFE")), {}},
        PageCase{"EmptyPage", LoopbackReply::ok(""), {}},
        PageCase{"PageBrokenOffBeforeTheVersion",
                 [] {
                     LoopbackReply reply = LoopbackReply::ok(title_page(kTitle + "2.0~"));
                     reply.close_after = reply.body.find(kTitle);
                     return reply;
                 }(),
                 {}}),
    [](const testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

TEST_F(UpdateCheck, YesOpensTheReleasePageAndEndsTheProgram)
{
    server.on(kTarget, LoopbackReply::ok(title_page(kTitle + "2.0~")));
    host.message_box_answer = MessageAnswer::Yes;

    EXPECT_FALSE(run_check(server.url(kTarget)));

    EXPECT_EQ(exit_code, 0);
    ASSERT_EQ(host.message_boxes.size(), 1u);
    EXPECT_EQ(host.message_boxes[0].text, offer("2.0"));
    // The page that was checked is the page opened, then the program ends.
    EXPECT_EQ(host.opened, std::vector<Text>{server.url(kTarget)});
    const std::vector<std::string> tail(host.calls.end() - 3, host.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"message_box", "open_url", "exit_program"}));
}

TEST_F(UpdateCheck, NoReturnsWithNothingOpened)
{
    server.on(kTarget, LoopbackReply::ok(title_page(kTitle + "2.0~")));
    host.message_box_answer = MessageAnswer::No;

    EXPECT_TRUE(run_check(server.url(kTarget)));

    EXPECT_EQ(host.message_boxes.size(), 1u);
    EXPECT_TRUE(host.opened.empty());
    EXPECT_EQ(host.calls.back(), "message_box");
}

// Without an answer from the server there is no version: the check returns
// quietly (after the fetch's time limit when the server stays silent).
TEST_F(UpdateCheck, UnreachablePageShowsNothing)
{
    LoopbackReply silent;
    silent.never_answer = true;
    server.on(kTarget, silent);
    host.message_box_answer = MessageAnswer::Yes;
    const Text addresses[] = {
        server.url(kTarget),
        "http://127.0.0.1:" + std::to_string(LoopbackServer::unused_port()) + kTarget,
    };
    for (const Text& address : addresses) {
        SCOPED_TRACE(address);
        EXPECT_TRUE(run_check(address));
        EXPECT_TRUE(host.message_boxes.empty());
        EXPECT_TRUE(host.opened.empty());
    }
    EXPECT_EQ(server.requests().size(), 1u) << "the silent server was asked";
}

} // namespace
