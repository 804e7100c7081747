// The crossing between the program's texts (GBK, CR LF) and the desktop's
// (QString, LF): every kind of line break the desktop may hand over becomes
// one CR LF, and nothing else changes, the punctuation that shares its first
// UTF-8 bytes with the Unicode separators included.
#include <gtest/gtest.h>

#include "host/charset.hpp"
#include "platform/qt_desktop_text.hpp"

namespace {

TEST(DesktopText, LineBreaksComingInBecomeCrLf)
{
    const struct {
        const char* desktop; // UTF-8
        const char* program; // UTF-8 of the expected GBK text
    } cases[] = {
        {"a\nb", "a\r\nb"},
        {"a\r\nb", "a\r\nb"},
        {"a\rb", "a\r\nb"},
        {"a\r\r\nb", "a\r\n\r\nb"},
        {"a\n\nb\n", "a\r\n\r\nb\r\n"},
        {"\r", "\r\n"},
        {"段落\u2029行\u2028尾", "段落\r\n行\r\n尾"},
        {"省略…破折——‘引’“号”", "省略…破折——‘引’“号”"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(from_desktop_text(QString::fromUtf8(c.desktop)), gbk(c.program)) << c.desktop;
    EXPECT_EQ(to_desktop(from_desktop_text(QString::fromUtf8("表情😀\n"))), "表情😀\r\n");
}

TEST(DesktopText, LineBreaksGoingOutBecomeLf)
{
    const struct {
        const char* program; // UTF-8 of the GBK text
        const char* desktop;
    } cases[] = {
        {"a\r\nb", "a\nb"},
        {"a\rb", "a\nb"},
        {"a\nb", "a\nb"},
        {"a\r\r\nb\r", "a\n\nb\n"},
        {"第一行\r\n第二行——完", "第一行\n第二行——完"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(to_desktop_text(gbk(c.program)), QString::fromUtf8(c.desktop)) << c.program;
}

} // namespace
