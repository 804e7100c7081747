#pragma once
// The first letter of a Chinese character's pinyin syllable, as ICU's Han to
// Latin transliteration reads the character: 减 gives 'j', 肥 gives 'f'.
// Each character is transliterated once per run of the program; the
// transliterator itself is built on first use, which takes a good part of a
// second.

namespace library {

// A lower-case Latin letter, or 0 for a character that is not Chinese or has
// no reading.
char pinyin_initial(char32_t character);

} // namespace library
