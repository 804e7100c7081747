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

// The general conversion through UTF-8, with the line breaks of each side.
QString general_to_desktop(const Text& text)
{
    QString desktop = QString::fromStdString(to_desktop(text));
    desktop.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    desktop.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return desktop;
}

Text general_from_desktop(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (const char16_t separator : {u'\r', u'\u2028', u'\u2029'})
        text.replace(QChar(separator), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return from_desktop(text.toStdString());
}

// Each crossing converts a character at a time from a table; it must give
// what the general conversion gives, for every unit of the basic plane (lone
// surrogates included), every two bytes, and four-byte forms whole, cut or
// broken.
TEST(DesktopText, EveryCharacterCrossesAsTheGeneralConversionGivesIt)
{
    int differences = 0;
    for (char32_t unit = 0; unit <= 0xFFFF && differences < 5; ++unit) {
        const QString text = QStringLiteral("a") + QChar(static_cast<char16_t>(unit)) + "b";
        if (from_desktop_text(text) != general_from_desktop(text)) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(unit);
            ++differences;
        }
    }
    for (unsigned lead = 0x80; lead <= 0xFF && differences < 5; ++lead) {
        for (unsigned trail = 0; trail <= 0xFF && differences < 5; ++trail) {
            const Text text = {'a', static_cast<char>(lead), static_cast<char>(trail), 'b'};
            if (to_desktop_text(text) != general_to_desktop(text)) {
                ADD_FAILURE() << std::hex << lead << " " << trail;
                ++differences;
            }
        }
    }
    const Text four_bytes[] = {
        "\x95\x32\x82\x36",         // U+1F600
        "\x84\x31\xA4\x37",         // U+FFFD itself
        "\x81\x30\x81\x30",         // U+0080
        "\x81\x30\x20\x30",         // broken
        "\x81\x30\x81",             // cut at the end
        "\xFF\x30\x81\x30",         // no lead byte
        "\x95\x32\x82\x36\x95\x32", // whole, then cut
        "\x81",
        "\x80",
    };
    for (const Text& bytes : four_bytes) {
        EXPECT_EQ(to_desktop_text("a" + bytes), general_to_desktop("a" + bytes)) << bytes;
        EXPECT_EQ(to_desktop_text(bytes + "\r\n9"), general_to_desktop(bytes + "\r\n9")) << bytes;
    }
    const QString pairs =
        QString::fromUtf8("表情😀\n") + QChar(0xD83D) + "x" + QChar(0xDE00) + QChar(0xD83D);
    EXPECT_EQ(from_desktop_text(pairs), general_from_desktop(pairs));
}

} // namespace
