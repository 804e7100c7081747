// The byte-exact text functions: bytes, 1-based positions, and double-byte
// characters (a byte of 0x80 or more starts one) for find, replace and trim.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "host/text_functions.hpp"

namespace {

// ---- compare_texts -------------------------------------------------------

struct CompareCase {
    Text a, b;
    int expected;
};

TEST(CompareTexts, UnsignedBytesNoFoldingShorterFirst)
{
    const CompareCase cases[] = {
        {"", "1.9", -1},
        {"1.9", "1.9", 0},
        {"", "", 0},
        {"1.9", "", 1},
        {"1.9", "1.10", 1},  // '9' > '1': bytes, not numbers
        {"1.9", "1.9 ", -1}, // a prefix sorts first
        {"\x80", "a", 1},    // high bytes are large, not negative
        {"\xD6\xD0", "\xD6\xD1", -1},
        {"A", "a", -1}, // no case folding
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compare_texts(c.a, c.b), c.expected) << '"' << c.a << "\" vs \"" << c.b << '"';
        EXPECT_EQ(compare_texts(c.b, c.a), -c.expected) << "reversed";
    }
}

// ---- trim_both -----------------------------------------------------------

struct TrimCase {
    Text in, out;
    const char* why;
};

TEST(TrimBoth, HalfAndFullWidthBlanksByCharacter)
{
    const TrimCase cases[] = {
        {"\xA1\xA1"
         "1.9  ",
         "1.9", "full-width in front, two spaces behind"},
        {"1.9\r\n", "1.9\r\n", "CR LF is not a blank"},
        {"\t1.9\t", "\t1.9\t", "tab is not a blank"},
        {"   ", "", "only blanks"},
        {"\xA1\xA1\xA1\xA1 ", "", "only blanks, mixed"},
        {"", "", "empty"},
        {" a b ", "a b", "inner blank kept"},
        {"1.9 \xA1\xA1 ", "1.9", "trailing run of mixed blanks"},
        {"a \xB0", "a ", "half character at the end is cut, blanks before it stay"},
        {"\xB0\xA1\xA1", "\xB0\xA1", "A1 A1 across a character boundary is no blank"},
        {"x\xB0\xA1\xA1 ", "x\xB0\xA1\xA1 ", "the last space is the second byte of A1 20"},
        {"\xA1\xA1\xA1", "", "blank, then half a character"},
        {"\xD6\xD0\xA1\xA1", "\xD6\xD0", "full-width blank after a character"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(trim_both(c.in), c.out) << c.why;
}

// ---- find_text -----------------------------------------------------------

struct FindCase {
    Text text, what;
    std::optional<int> start;
    bool ignore_case;
    int expected;
    const char* why;
};

TEST(FindText, PositionsStartsAndCharacterBoundaries)
{
    const FindCase cases[] = {
        {"<TITLE>1.9</TITLE>", "<title>", std::nullopt, false, -1, "case matters by default"},
        {"<TITLE>1.9</TITLE>", "<title>", std::nullopt, true, 1, "ignore case"},
        {"ab<title>", "<title>", std::nullopt, false, 3, "1-based"},
        {"xaba", "ab", 2, false, 2, "start on the match"},
        {"xaba", "ab", 3, false, -1, "start past the match"},
        {"abc", "a", 0, false, 1, "start 0 counts as 1"},
        {"abc", "a", -7, false, 1, "negative start counts as 1"},
        {"abc", "c", 3, false, 3, "start on the last byte"},
        {"abc", "c", 4, false, -1, "start beyond the last byte"},
        {"abc", "abcd", std::nullopt, false, -1, "what longer than the text"},
        {"", "a", std::nullopt, false, -1, "empty text"},
        {"abc", "", 2, false, 2, "empty what matches where the search starts"},
        {"\xB0\xA1\xB0\xA2", "\xA1\xB0", std::nullopt, false, -1,
         "only across the boundary of two characters"},
        {"\xB0\xA1\xB0\xA2", "\xB0\xA2", std::nullopt, false, 3, "second character"},
        {"x\xC4\xA1\xB0\xA1\xB0 \xA1\xB0", "\xA1\xB0", std::nullopt, false, 8,
         "two misaligned occurrences, then the real one"},
        {"\xB0\xA1\xA1\xB0x", "\xA1\xA1", 2, false, 2,
         "a start inside a character walks from there"},
        {"\xB0\x61", "\xB0\x41", std::nullopt, true, 1, "folding reaches second bytes"},
        {"\xB0\x61", "\xB0\x41", std::nullopt, false, -1, "no folding without ignore case"},
        {"[x]", "{X}", std::nullopt, true, -1, "only letters fold, not [ and {"},
        {"@`", "`@", std::nullopt, true, -1, "@ and ` do not fold"},
        {"aB1 Ab1", "ab1", 2, true, 5, "folded match after start"},
        {"yYxy", "XY", std::nullopt, true, 3, "all-letter what, both cases in the text"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find_text(c.text, c.what, c.start, c.ignore_case), c.expected) << c.why;
}

TEST(FindText, ParityHoldsOverLongRunsOfDoubleByteCharacters)
{
    // 5000 characters B0 A1: A1 B0 occurs 4999 times across boundaries,
    // then once on a character start.
    Text text;
    for (int i = 0; i < 5000; ++i)
        text += "\xB0\xA1";
    const int aligned = static_cast<int>(text.size()) + 1;
    text += "\xA1\xB0";
    for (bool ignore_case : {false, true}) {
        EXPECT_EQ(find_text(text, "\xA1\xB0", std::nullopt, ignore_case), aligned);
        EXPECT_EQ(find_text(text, "\xA1\xB0", 2, ignore_case), 2) << "start on a second byte";
        EXPECT_EQ(find_text(text, "\xA1\xB0", 3, ignore_case), aligned);
    }
}

// ---- replace_substring ---------------------------------------------------

struct ReplaceCase {
    Text text, what, by;
    int start, count;
    bool ignore_case;
    Text expected;
    const char* why;
};

TEST(ReplaceSubstring, Rules)
{
    const ReplaceCase cases[] = {
        {"Ab aB AB ab", "ab", "X", 1, -1, true, "X X X X", "any mix of capitals"},
        {"Ab aB AB ab", "ab", "X", 1, -1, false, "Ab aB AB X", "case-sensitive"},
        {"a.a", "a", "aa", 1, -1, false, "aa.aa", "replacement holding what is not rescanned"},
        {"a.a", "a", "", 1, -1, false, ".", "empty replacement"},
        {"aaaa", "a", "b", 3, -1, false, "aabb", "bytes before start are kept"},
        {"aaaa", "a", "b", 0, -1, false, "bbbb", "start 0 counts as 1"},
        {"aaaa", "a", "b", 5, -1, false, "aaaa", "start beyond the text"},
        {"aaaa", "a", "b", 1, 0, false, "aaaa", "count 0"},
        {"aaaa", "a", "b", 1, 2, false, "bbaa", "count stops early"},
        {"aaaa", "", "b", 1, -1, false, "aaaa", "empty what"},
        {"", "a", "b", 1, -1, false, "", "empty text"},
        {"aaa", "aa", "b", 1, -1, false, "ba", "matches do not overlap"},
        {"\xB0\xA1\xB0\xA2", "\xA1\xB0", "X", 1, -1, false, "\xB0\xA1\xB0\xA2",
         "not across a character boundary"},
        {"\xB0\x61", "\xB0\x41", "X", 1, -1, true, "X", "folding reaches second bytes"},
        // After a match ending in a lead byte, the walk goes on from the byte
        // after it: A1 'a' is then one character and hides the second 'a'.
        {"a\xB0\xA1"
         "a\xB0",
         "a\xB0", "R", 1, -1, false,
         "R\xA1"
         "a\xB0",
         "walk resumes right after the matched bytes"},
        {"\xD6\xD0\xCE\xC4", "\xCE\xC4", "\xD7\xD6", 1, -1, true, "\xD6\xD0\xD7\xD6",
         "double-byte what"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replace_substring(c.text, c.what, c.by, c.start, c.count, c.ignore_case),
                  c.expected)
            << c.why;
}

TEST(ReplaceSubstring, Count200LeavesThe201stOccurrence)
{
    Text text, expected;
    for (int i = 0; i < 201; ++i) {
        text += "\xD6\xD0"
                "Old,";
        expected += i < 200 ? "\xD6\xD0"
                              "new,"
                            : "\xD6\xD0"
                              "Old,";
    }
    EXPECT_EQ(replace_substring(text, "oLD", "new", 1, 200, true), expected);
}

// ---- against a plain walker, on random texts -------------------------------

bool same_at(const Text& text, std::size_t at, const Text& what, bool ignore_case)
{
    auto fold = [](unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; };
    for (std::size_t i = 0; i < what.size(); ++i) {
        unsigned char a = static_cast<unsigned char>(text[at + i]);
        unsigned char b = static_cast<unsigned char>(what[i]);
        if (ignore_case ? fold(a) != fold(b) : a != b)
            return false;
    }
    return true;
}

int walk_find(const Text& text, const Text& what, int start, bool ignore_case)
{
    std::size_t at = static_cast<std::size_t>(std::max(start, 1)) - 1;
    if (at >= text.size())
        return -1;
    for (; at + what.size() <= text.size();
         at += (static_cast<unsigned char>(text[at]) >= 0x80 && at + 1 < text.size()) ? 2 : 1)
        if (same_at(text, at, what, ignore_case))
            return static_cast<int>(at) + 1;
    return -1;
}

TEST(TextSearch, AgreesWithACharacterWalkOnRandomTexts)
{
    // Few distinct bytes, so matches, misaligned matches and letter cases abound.
    const char alphabet[] = {'a', 'A', 'b', 'B', ' ', '\xA1', '\xB0', '\xC4'};
    std::mt19937 random(12345);
    auto random_text = [&](std::size_t max) {
        Text t(random() % (max + 1), ' ');
        for (char& c : t)
            c = alphabet[random() % sizeof alphabet];
        return t;
    };
    for (int round = 0; round < 20000; ++round) {
        const Text text = random_text(40);
        const Text what = random_text(4);
        const int start = static_cast<int>(random() % 44) - 2;
        const bool flag = random() % 2;
        ASSERT_EQ(find_text(text, what, start, flag), walk_find(text, what, start, flag))
            << "round " << round;
        if (what.empty())
            continue;
        // replace_substring, rebuilt from repeated finds.
        Text expected = text;
        if (static_cast<std::size_t>(std::max(start, 1)) <= text.size()) {
            expected = text.substr(0, static_cast<std::size_t>(std::max(start, 1)) - 1);
            int at = std::max(start, 1);
            // Each search restarts the character walk right after the last
            // match, as the replacing walk does.
            for (int found; (found = walk_find(text, what, at, flag)) > 0;
                 at = found + static_cast<int>(what.size())) {
                expected += text.substr(static_cast<std::size_t>(at) - 1,
                                        static_cast<std::size_t>(found - at));
                expected += "#";
            }
            expected += text.substr(static_cast<std::size_t>(at) - 1);
        }
        ASSERT_EQ(replace_substring(text, what, "#", start, -1, flag), expected)
            << "round " << round;
    }
}

// ---- the byte functions ----------------------------------------------------

TEST(MidText, BytesNotCharacters)
{
    struct {
        int start, length;
        Text expected;
    } cases[] = {
        {0, 2, ""},      {-1, 5, ""},    {1, 100, "ab\xB0\xA1"},
        {3, 1, "\xB0"},  {4, 1, "\xA1"}, {4, 9, "\xA1"},
        {5, 1, ""},      {2, 0, ""},     {2, -3, ""},
        {2, 2, "b\xB0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mid_text("ab\xB0\xA1", c.start, c.length), c.expected)
            << "start " << c.start << " length " << c.length;
}

TEST(ByteFunctions, LengthsJoinsAndConversions)
{
    EXPECT_EQ(text_len(""), 0);
    EXPECT_EQ(text_len("\xD6\xD0"
                       "a"),
              3);
    EXPECT_EQ(join_texts({"a", "", "\xD6\xD0", "b"}), "a\xD6\xD0"
                                                      "b");
    EXPECT_EQ(join_texts({}), "");

    EXPECT_EQ(to_text(Bytes{'a', 0, 'b'}), "a") << "stops at a zero byte";
    EXPECT_EQ(to_text(Bytes{'a', 0xD6, 0xD0}), "a\xD6\xD0");
    EXPECT_EQ(to_text(Bytes{}), "");
    EXPECT_EQ(to_bytes("a\xD6"), (Bytes{'a', 0xD6}));
    EXPECT_TRUE(to_bytes("").empty());
}

} // namespace
