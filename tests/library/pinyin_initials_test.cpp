// The table of pinyin initials made at build time reads every character as
// ICU's Han to Latin transliteration does, so a search by initials finds the
// same replies as it would with the transliterator itself.
#include <gtest/gtest.h>
#include <unicode/translit.h>
#include <unicode/uchar.h>

#include <memory>

#include "library/pinyin_initials.hpp"

namespace {

char transliterated_initial(icu::Transliterator& transliterator, UChar32 character)
{
    icu::UnicodeString syllable(character);
    transliterator.transliterate(syllable);
    const UChar32 first = syllable.isEmpty() ? 0 : syllable.char32At(0);
    if (first >= 'A' && first <= 'Z')
        return static_cast<char>(first - 'A' + 'a');
    return first >= 'a' && first <= 'z' ? static_cast<char>(first) : 0;
}

TEST(PinyinInitials, ReadsCharactersAsTheSellerSaysThem)
{
    EXPECT_EQ(library::pinyin_initial(U'减'), 'j');
    EXPECT_EQ(library::pinyin_initial(U'肥'), 'f');
    EXPECT_EQ(library::pinyin_initial(U'爱'), 'a'); // tone mark dropped
    EXPECT_EQ(library::pinyin_initial(U'a'), 0);
    EXPECT_EQ(library::pinyin_initial(U'，'), 0);
    EXPECT_EQ(library::pinyin_initial(0x10FFFF), 0);
}

TEST(PinyinInitials, TableAgreesWithTheTransliterationForEveryCharacter)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Transliterator> transliterator(
        icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
    ASSERT_TRUE(U_SUCCESS(status) && transliterator);
    int compared = 0;
    for (UChar32 c = 0; c <= 0x10FFFF; ++c) {
        if (!u_hasBinaryProperty(c, UCHAR_IDEOGRAPHIC)) {
            EXPECT_EQ(library::pinyin_initial(static_cast<char32_t>(c)), 0) << std::hex << c;
            continue;
        }
        ASSERT_EQ(library::pinyin_initial(static_cast<char32_t>(c)),
                  transliterated_initial(*transliterator, c))
            << std::hex << c;
        ++compared;
    }
    EXPECT_GT(compared, 90000);
}

} // namespace
