#pragma once
// The first letter of a Chinese character's pinyin syllable, as ICU's Han to
// Latin transliteration reads the character: 减 gives 'j', 肥 gives 'f'.
// The readings come from a table made at build time, so a lookup costs
// next to nothing and the program never builds the transliterator.

namespace library {

// A lower-case Latin letter, or 0 for a character that is not Chinese or has
// no reading.
char pinyin_initial(char32_t character);

} // namespace library
