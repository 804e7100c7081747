// The journal copy assistant in the real window on the X display: a text
// pasted from another client, rewritten with phrases typed into the boxes,
// copied back and read by that client, also at five megabytes and as one
// line of twenty; the seven boxes saved and read again at the next start.
#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/charset.hpp"
#include "support/qt_app_fixture.hpp"
#include "window/control_names.hpp"

namespace {

using Journal = AppFixture;

// The seven boxes in the order of their keys.
const std::vector<std::string_view> kSevenBoxes{
    control::老数据1, control::老数据2, control::老数据3, control::新数据1,
    control::新数据2, control::新数据3, control::我的版权};

void empty_boxes(Journal& test)
{
    for (std::string_view box : kSevenBoxes)
        test.set_content(box, "");
}

std::string png_picture()
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::string(png.constData(), static_cast<std::size_t>(png.size()));
}

// Long texts are compared without printing them whole.
::testing::AssertionResult same_text(const Text& seen, const Text& expected)
{
    if (seen == expected)
        return ::testing::AssertionSuccess();
    const auto [at, _] = std::mismatch(seen.begin(), seen.end(), expected.begin(), expected.end());
    const std::size_t from = static_cast<std::size_t>(at - seen.begin());
    return ::testing::AssertionFailure()
           << seen.size() << " bytes where " << expected.size() << " were expected, first "
           << "difference at byte " << from << ": \"" << seen.substr(from, 40) << "\" instead of \""
           << expected.substr(from, 40) << "\"";
}

} // namespace

TEST_F(Journal, PastedTextIsRewrittenAndCopiedBackWhole)
{
    start();
    empty_boxes(*this);
    // A character outside GBK and a Latin word in mixed case, over two lines.
    set_x_clipboard("今天瘦了两斤😀，加 WeiXin 问减肥贴\n减肥贴一盒三十片");
    click(control::粘贴);
    ASSERT_EQ(content(control::编辑框0),
              from_desktop("今天瘦了两斤😀，加 WeiXin 问减肥贴\r\n减肥贴一盒三十片"));

    type_text(control::老数据1, "weixin");
    type_text(control::新数据1, "微信 vx");
    type_text(control::老数据2, "VX");
    type_text(control::新数据2, "xm01");
    type_text(control::老数据3, "减肥贴");
    type_text(control::新数据3, "瘦身贴");
    type_text(control::我的版权, "——小美");
    click(control::替换);

    const Text rewritten =
        from_desktop("今天瘦了两斤😀，加 微信 xm01 问瘦身贴\r\n瘦身贴一盒三十片——小美");
    EXPECT_EQ(content(control::编辑框0), rewritten);
    EXPECT_EQ(read_x_clipboard(), "今天瘦了两斤😀，加 WeiXin 问减肥贴\n减肥贴一盒三十片")
        << "replacing leaves the clipboard alone";

    click(control::复制);
    ASSERT_TRUE(wait_for_x_clipboard(rewritten));
    EXPECT_EQ(read_x_clipboard(), "今天瘦了两斤😀，加 微信 xm01 问瘦身贴\n瘦身贴一盒三十片——小美");
}

// A text of some five megabytes crosses the clipboard in pieces (the X
// incremental transfer) both ways; nothing of it may be lost.
TEST_F(Journal, AFiveMegabyteTextIsPastedRewrittenAndCopiedWhole)
{
    const auto journal_text = [](std::string_view first_200, std::string_view rest,
                                 std::string_view line_break) {
        std::string text;
        // Some 5.4 MB as UTF-8 with LF, 4.1 MB as GBK with CR LF.
        for (int line = 0; line < 80000; ++line)
            text += "第" + std::to_string(line) + "行：今天又瘦了两斤，加我 " +
                    std::string(line < 200 ? first_200 : rest) + " 了解详情。" +
                    std::string(line_break);
        return text;
    };
    start();
    empty_boxes(*this);
    set_x_clipboard(journal_text("WeiXin", "WeiXin", "\n"));
    click(control::粘贴);
    ASSERT_TRUE(
        same_text(content(control::编辑框0), gbk(journal_text("WeiXin", "WeiXin", "\r\n"))));

    set_content(control::老数据1, "weixin");
    set_content(control::新数据1, gbk("微信"));
    set_content(control::我的版权, gbk("——小美"));
    click(control::替换);
    const Text rewritten = gbk(journal_text("微信", "WeiXin", "\r\n") + "——小美");
    ASSERT_TRUE(same_text(content(control::编辑框0), rewritten))
        << "the first 200 replaced, the footer appended";

    click(control::复制);
    EXPECT_TRUE(wait_for_x_clipboard(rewritten));
}

// A line of twenty megabytes, with no break at all: the box must take it,
// give it back and let it be rewritten whole, as any other text.
TEST_F(Journal, ATwentyMegabyteLineIsPastedRewrittenAndCopiedWhole)
{
    const auto one_line = [](std::string_view first_200, std::string_view rest) {
        std::string text;
        for (int piece = 0; piece < 400000; ++piece)
            text += "今天又瘦了两斤，加我 " + std::string(piece < 200 ? first_200 : rest) +
                    " 了解详情。";
        return text;
    };
    start();
    empty_boxes(*this);
    set_x_clipboard(one_line("WeiXin", "WeiXin"));
    click(control::粘贴);
    ASSERT_TRUE(same_text(content(control::编辑框0), gbk(one_line("WeiXin", "WeiXin"))));

    set_content(control::老数据1, "weixin");
    set_content(control::新数据1, gbk("微信"));
    click(control::替换);
    const Text rewritten = gbk(one_line("微信", "WeiXin"));
    ASSERT_TRUE(same_text(content(control::编辑框0), rewritten));

    click(control::复制);
    EXPECT_TRUE(wait_for_x_clipboard(rewritten));
}

// After a QR code has taken the box's place, each button that works on the
// box shows it again with what it did, the code behind it.
TEST_F(Journal, ButtonsBringTheBoxBackOverAShownQrCode)
{
    start();
    empty_boxes(*this);
    set_x_clipboard("加我微信");
    for (std::string_view button : {control::粘贴, control::替换, control::复制}) {
        SCOPED_TRACE(std::string(button));
        set_content(control::编辑框1, "http://example.com/");
        click(control::按钮1);
        ASSERT_FALSE(is_seen(control::编辑框0)) << "the code is shown in the box's place";
        click(button);
        EXPECT_TRUE(is_seen(control::编辑框0));
        EXPECT_EQ(content(control::编辑框0), gbk("加我微信"));
        EXPECT_TRUE(is_shown_flag(control::超文本浏览框1)) << "the code stays behind the box";
    }
}

// Characters GBK does not have come back from 复制 as they were pasted,
// whether or not a line of the text is long enough for the box to cut it.
TEST_F(Journal, CharactersOutsideGbkComeBackFromCopyWhateverTheLineLength)
{
    const std::string long_line(3 * 8192, 'x');
    start();
    empty_boxes(*this);
    for (const std::string character : {"\u00A0", "\u202F", "\u200B", "\uFEFF", "\U0001F600"}) {
        std::string short_text = "a";
        short_text.append(character).append("b\n").append(character);
        std::string long_text = "a";
        long_text.append(character).append("b\n").append(long_line).append(character);
        for (const std::string& text : {short_text, long_text}) {
            SCOPED_TRACE(text.size());
            set_x_clipboard(text);
            click(control::粘贴);
            click(control::复制);
            EXPECT_EQ(read_x_clipboard(), text);
        }
    }
}

TEST_F(Journal, PasteWithAPictureOnTheClipboardEmptiesTheBox)
{
    start();
    set_content(control::编辑框0, gbk("原来的日志"));
    set_x_clipboard("text again");
    click(control::粘贴);
    set_x_clipboard(png_picture(), "image/png");
    click(control::粘贴);
    EXPECT_EQ(content(control::编辑框0), "");
}

TEST_F(Journal, SavedBoxesComeBackAtTheNextStartAndEmptyOnesComeBackEmpty)
{
    start();
    empty_boxes(*this);
    const std::vector<std::pair<std::string_view, std::string>> typed{
        {control::老数据1, "减肥贴"}, {control::老数据2, "WeiXin"}, {control::老数据3, "a=b; c"},
        {control::新数据1, "瘦身贴"}, {control::新数据2, "微信"},   {control::新数据3, "QQ 80001"},
    };
    for (const auto& [box, text] : typed)
        type_text(box, text);
    const Text footer = gbk("\r\n——小美的店\r\n微信: xm01\r\n");
    set_content(control::我的版权, footer);
    click(control::按钮36);
    // Changed after saving: not kept.
    set_content(control::老数据1, "unsaved");

    restart();
    for (const auto& [box, text] : typed)
        EXPECT_EQ(content(box), gbk(text)) << box;
    EXPECT_EQ(content(control::我的版权), footer);

    empty_boxes(*this);
    click(control::按钮36);
    restart();
    for (std::string_view box : kSevenBoxes)
        EXPECT_EQ(content(box), "") << box;
}
