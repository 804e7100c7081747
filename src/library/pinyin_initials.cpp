#include "library/pinyin_initials.hpp"

#include <string_view>

namespace library {

namespace {

// Consecutive characters from `first` on, one letter each ('_': no reading).
struct PinyinBlock {
    char32_t first;
    std::string_view initials;
};

#include "library/pinyin_initials_table.inc"

} // namespace

char pinyin_initial(char32_t character)
{
    for (const PinyinBlock& block : kPinyinBlocks)
        if (character >= block.first && character - block.first < block.initials.size()) {
            const char initial = block.initials[character - block.first];
            return initial == '_' ? 0 : initial;
        }
    return 0;
}

} // namespace library
