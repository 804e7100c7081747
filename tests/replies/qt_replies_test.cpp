// The reply buttons clicked in the real window on the X display, with the
// clipboard read back by another X client.
//
// Line breaks on the clipboard: the program's texts break lines with CR LF,
// but the X clipboard carries UTF-8 text with LF breaks, which is what X
// applications paste as line breaks (a CR would show as a stray character in
// many of them). So a reply pasted elsewhere gives the UTF-8 text with LF in
// place of every CR LF; the box itself still reads back CR LF.
#include <QPlainTextEdit>

#include <algorithm>
#include <string>

#include "host/charset.hpp"
#include "replies/reply_texts.hpp"
#include "support/reply_entries.hpp"
#include "support/qt_app_fixture.hpp"
#include "platform/qt_main_window.hpp"
#include "window/control_names.hpp"

namespace {

using Replies = AppFixture;

constexpr std::string_view kElsewhere = "另一个程序复制的内容";

// What a paste in another X application gives for a text of the table.
std::string pasted_form(std::string_view utf8)
{
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n')
            continue;
        out += utf8[i];
    }
    return out;
}

std::string_view entry_text(std::string_view control)
{
    return reply_entry(control).text;
}

QString shown_in_box(AppFixture& app)
{
    auto* box = app.widget_as<QPlainTextEdit>(control::编辑框0);
    return box ? box->toPlainText() : QString();
}

} // namespace

TEST_F(Replies, EveryButtonShowsItsTextAndPutsWhatItsActionSaysOnTheXClipboard)
{
    start();
    for (std::span<const ReplyEntry> set : reply_sets()) {
        for (const ReplyEntry& e : set) {
            SCOPED_TRACE(std::string(e.control));
            // Another client owns the clipboard before each press, so a match
            // afterwards is this press's doing.
            set_x_clipboard(kElsewhere);
            click(e.control);

            EXPECT_EQ(content(control::编辑框0), gbk(e.text));
            EXPECT_EQ(shown_in_box(*this).toStdString(), pasted_form(e.text));
            EXPECT_TRUE(is_seen(control::编辑框0));

            switch (e.action) {
            case TextAction::Reply:
                EXPECT_TRUE(wait_for_x_clipboard(gbk(e.text)));
                EXPECT_EQ(read_x_clipboard(), pasted_form(e.text));
                break;
            case TextAction::NoticeThenCopy:
                EXPECT_TRUE(wait_for_x_clipboard(gbk(e.copied)));
                EXPECT_EQ(read_x_clipboard(), pasted_form(e.copied));
                break;
            case TextAction::Notice:
                process_events(100);
                EXPECT_EQ(read_x_clipboard(), kElsewhere);
                break;
            }
        }
    }
}

TEST_F(Replies, IngredientButtonShowsThreeLinesButCopiesOnlyTheAnswer)
{
    start();
    click(control::按钮4);
    const Text shown = content(control::编辑框0);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), '\n'), 2);
    const std::string pasted = read_x_clipboard();
    EXPECT_EQ(pasted.find('\n'), std::string::npos);
    EXPECT_NE(pasted, to_desktop(shown));
    // The copied answer is the box's last line.
    EXPECT_EQ(gbk(pasted), shown.substr(shown.rfind("\r\n") + 2));
}

TEST_F(Replies, MustReadNoticeLeavesTheClipboardAsItWas)
{
    start();
    // Held by another client.
    set_x_clipboard(kElsewhere);
    click(control::按钮3减肥话术);
    process_events(100);
    EXPECT_EQ(read_x_clipboard(), kElsewhere);
    // Held by the program itself, from the reply before.
    click(control::按钮3电话);
    ASSERT_TRUE(wait_for_x_clipboard(gbk("请保持电话畅通，10分钟左右会有人打电话给你确认！")));
    click(control::按钮3减肥话术);
    process_events(100);
    EXPECT_EQ(read_x_clipboard(), "请保持电话畅通，10分钟左右会有人打电话给你确认！");
    // It opens with an empty line.
    EXPECT_TRUE(shown_in_box(*this).startsWith(QLatin1Char('\n')));
}

TEST_F(Replies, AReplyBringsTheBoxBackInFrontOfTheViewerWhichStaysVisible)
{
    start();
    select_page(control::销售话术);
    // What the QR tool leaves behind: the viewer shown, the box hidden.
    host().set_visible(control::超文本浏览框1, true);
    host().set_visible(control::编辑框0, false);
    process_events(50);
    ASSERT_TRUE(is_seen(control::超文本浏览框1));
    ASSERT_FALSE(is_seen(control::编辑框0));

    click(control::按钮25);
    EXPECT_TRUE(is_seen(control::编辑框0));
    EXPECT_TRUE(is_seen(control::超文本浏览框1));
    EXPECT_EQ(content(control::编辑框0), gbk("胸部有没有松弛下垂的现象？"));

    // Where the two overlap, the widget under the point belongs to the box.
    QWidget* box = widget(control::编辑框0);
    QWidget* viewer = widget(control::超文本浏览框1);
    auto in_window = [this](QWidget* w) { return QRect(w->mapTo(&window(), QPoint()), w->size()); };
    const QRect overlap = in_window(box).intersected(in_window(viewer));
    ASSERT_FALSE(overlap.isEmpty());
    QWidget* top = window().childAt(overlap.center());
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top == box || box->isAncestorOf(top));
}

TEST_F(Replies, TextTypedIntoTheBoxIsReplacedAndNeverCopied)
{
    start();
    type_text(control::编辑框0, "我自己打的字");
    click(control::按钮10);
    EXPECT_EQ(content(control::编辑框0), gbk("您的痘痘形成多长时间了？"));
    EXPECT_TRUE(wait_for_x_clipboard(gbk("您的痘痘形成多长时间了？")));
}

TEST_F(Replies, TheLabelsUnderTheSetsDoNothing)
{
    start();
    click(control::按钮17);
    ASSERT_TRUE(wait_for_x_clipboard(gbk(entry_text(control::按钮17))));
    for (std::string_view label : {control::标签5, control::标签8}) {
        press(label);
        EXPECT_EQ(content(control::编辑框0), gbk(entry_text(control::按钮17))) << label;
    }
    EXPECT_EQ(read_x_clipboard(), pasted_form(entry_text(control::按钮17)));
}
