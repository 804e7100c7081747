// The big box as the one place a text reaches the seller, against the
// recording host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/charset.hpp"
#include "output/big_box.hpp"
#include "support/recording_host.hpp"
#include "window/control_names.hpp"

namespace {

// A box that alters what it is given, to tell the read-back from the constant.
class TrimmingBoxHost : public RecordingHost {
public:
    Text get_content(ControlName control) override
    {
        Text shown = RecordingHost::get_content(control);
        return shown.empty() ? shown : shown.substr(1);
    }
};

} // namespace

TEST(BigBoxOutput, AReplyCopiesWhatTheBoxHoldsAfterTheWriteInThatOrder)
{
    TrimmingBoxHost host;
    ShowReply(host, "xabc");
    EXPECT_EQ(host.clipboard, "abc");
    const std::vector<std::string> expected = {"show 编辑框0", "set_content 编辑框0",
                                               "get_content 编辑框0", "set_clipboard_text"};
    EXPECT_EQ(host.calls, expected);
}

TEST(BigBoxOutput, AnEmptyReplyStillReplacesTheClipboard)
{
    RecordingHost host;
    host.clipboard = "old";
    host.control(control::编辑框0).content = "old box";
    ShowReply(host, Text{});
    EXPECT_EQ(host.control(control::编辑框0).content, "");
    EXPECT_EQ(host.clipboard, "");
    EXPECT_EQ(host.clipboard_writes, 1);
}

TEST(BigBoxOutput, ANoticeShowsWithoutEverTouchingTheClipboard)
{
    RecordingHost host;
    host.control(control::编辑框0).visible = false;
    ShowNotice(host, gbk("提示"));
    const std::vector<std::string> expected = {"show 编辑框0", "set_content 编辑框0"};
    EXPECT_EQ(host.calls, expected);
    EXPECT_EQ(host.control(control::编辑框0).content, gbk("提示"));
    EXPECT_TRUE(host.control(control::编辑框0).visible);
}

struct ActionCase {
    TextAction action;
    Text clipboard_after; // the clipboard held "old" before
    int clipboard_writes;
};

TEST(BigBoxOutput, EachActionShowsTheTextInTheVisibleBoxAndCopiesWhatItSays)
{
    const ActionCase cases[] = {
        {TextAction::Reply, gbk("正文"), 1},
        {TextAction::Notice, "old", 0},
        {TextAction::NoticeThenCopy, gbk("复制的"), 1},
    };
    for (const ActionCase& c : cases) {
        RecordingHost host;
        host.clipboard = "old";
        host.control(control::编辑框0).visible = false;
        show_text(host, c.action, gbk("正文"), gbk("复制的"));
        const int action = static_cast<int>(c.action);
        EXPECT_EQ(host.control(control::编辑框0).content, gbk("正文")) << action;
        EXPECT_TRUE(host.control(control::编辑框0).visible) << action;
        EXPECT_EQ(host.clipboard, c.clipboard_after) << action;
        EXPECT_EQ(host.clipboard_writes, c.clipboard_writes) << action;
    }
}
