// Character sets: the all-or-nothing convert_encoding, and the crossings
// between the program's GBK texts and UTF-8 that never lose the rest of a text.
#include <gtest/gtest.h>

#include <string>

#include "host/charset.hpp"

namespace {

Bytes bytes(std::string_view s)
{
    return Bytes(s.begin(), s.end());
}

const std::string kChineseUtf8 = "\xE4\xB8\xAD\xE6\x96\x87"; // 中文
const std::string kChineseGbk = "\xD6\xD0\xCE\xC4";
const std::string kEmojiUtf8 = "\xF0\x9F\x98\x80"; // U+1F600, not in GBK
const std::string kReplacement = "\xEF\xBF\xBD";   // U+FFFD

// ---- convert_encoding ------------------------------------------------------

TEST(ConvertEncoding, ConvertsWholeInputWithNamesInAnyCase)
{
    for (auto [from, to] : {std::pair{"UTF-8", "GB18030"}, {"utf-8", "gb18030"}, {"Utf-8", "GBK"}})
        EXPECT_EQ(convert_encoding(bytes("<title>1.9 " + kChineseUtf8 + "</title>"), from, to),
                  bytes("<title>1.9 " + kChineseGbk + "</title>"))
            << from << " -> " << to;
}

TEST(ConvertEncoding, AllOrNothing)
{
    struct {
        std::string input;
        const char* from;
        const char* to;
        const char* why;
    } cases[] = {
        {"", "UTF-8", "GB18030", "empty input"},
        {"abc\xFF"
         "def",
         "UTF-8", "GB18030", "invalid UTF-8 byte in the middle"},
        {"abc\xE4\xB8", "UTF-8", "GB18030", "cut-off sequence at the end"},
        {"\xED\xA0\x80", "UTF-8", "GB18030", "encoded surrogate"},
        {"\xC0\xAF", "UTF-8", "GB18030", "overlong form"},
        {"abc", "NO-SUCH-SET", "GB18030", "unknown source"},
        {"abc", "UTF-8", "NO-SUCH-SET", "unknown target"},
        {"abc", "", "GB18030", "empty source name"},
        {"abc", "UTF-8", "", "empty target name"},
        {"a" + kEmojiUtf8, "UTF-8", "GBK", "character the target lacks"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(convert_encoding(bytes(c.input), c.from, c.to).empty()) << c.why;
}

TEST(ConvertEncoding, LargeInputsGrowTheOutputWithoutLimit)
{
    // 6 MB of UTF-8 out, 16 MB of UTF-32 back: far beyond any first guess.
    std::string utf8;
    for (int i = 0; i < 1000000; ++i)
        utf8 += kChineseUtf8;
    const Bytes gb = convert_encoding(bytes(utf8), "UTF-8", "GB18030");
    ASSERT_EQ(gb.size(), 4000000u);
    const Bytes wide = convert_encoding(gb, "GB18030", "UTF-32LE");
    ASSERT_EQ(wide.size(), 8000000u);
    EXPECT_EQ(convert_encoding(wide, "UTF-32LE", "UTF-8"), bytes(utf8));
}

// ---- gbk / from_desktop / to_desktop -----------------------------------------

TEST(Gbk, ConstantTextsAndUnrepresentableCharacters)
{
    EXPECT_EQ(gbk("Talvano" + kChineseUtf8 + " 1.9\r\n"), "Talvano" + kChineseGbk + " 1.9\r\n");
    EXPECT_EQ(gbk("\xE3\x80\x80"), "\xA1\xA1") << "full-width space";
    EXPECT_EQ(gbk("a" + kEmojiUtf8 + "b"), "a?b") << "one '?' per missing character";
    EXPECT_EQ(gbk("a\xFF\xFE"
                  "b"),
              "a??b")
        << "one '?' per invalid byte";
    EXPECT_EQ(gbk(""), "");
}

TEST(Desktop, RoundTripKeepsEveryCharacter)
{
    const std::string mixed = "abc " + kChineseUtf8 + kEmojiUtf8 + "\r\n\xE2\x82\xAC"; // and €
    const Text text = from_desktop(mixed);
    EXPECT_EQ(text.substr(0, 8), "abc " + kChineseGbk) << "GBK characters keep their GBK bytes";
    EXPECT_EQ(to_desktop(text), mixed);
}

TEST(Desktop, InvalidBytesAreReplacedOneByOne)
{
    struct {
        Text in;
        std::string out;
        const char* why;
    } to_cases[] = {
        {"a\xD6", "a" + kReplacement, "cut double-byte character at the end"},
        {"\xFF"
         "a",
         kReplacement + "a", "byte that starts no character"},
        {"\x80" + kChineseGbk, kReplacement + kChineseUtf8, "rest after junk still shows"},
        {kChineseGbk + "\xD6", kChineseUtf8 + kReplacement, "valid front kept"},
        {std::string("a\0b", 3), std::string("a\0b", 3), "zero byte passes"},
        {"", "", "empty"},
    };
    for (const auto& c : to_cases)
        EXPECT_EQ(to_desktop(c.in), c.out) << c.why;

    EXPECT_EQ(from_desktop("a\xFF"
                           "b\xE4\xB8"),
              "a?b??")
        << "invalid and cut-off UTF-8, per byte";
}

TEST(Desktop, LongJunkIsReplacedInFull)
{
    // A byte-by-byte fallback must stay linear: a megabyte of junk.
    const Text junk(1 << 20, '\xFF');
    const std::string shown = to_desktop(junk + "ok");
    ASSERT_EQ(shown.size(), (1u << 20) * 3 + 2);
    EXPECT_EQ(shown.substr(shown.size() - 5), kReplacement + "ok");
    EXPECT_EQ(from_desktop(std::string(1 << 20, '\xFF')), Text(1 << 20, '?'));
}

} // namespace
