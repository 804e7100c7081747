#include "library/pinyin_initials.hpp"

#include <unicode/translit.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>
#include <mutex>
#include <unordered_map>

namespace library {

namespace {

class InitialCache {
public:
    char get(char32_t character)
    {
        const std::lock_guard lock(mutex_);
        const auto known = initials_.find(character);
        if (known != initials_.end())
            return known->second;
        const char initial = transliterate(character);
        initials_.emplace(character, initial);
        return initial;
    }

private:
    char transliterate(char32_t character)
    {
        if (!transliterator_) {
            UErrorCode status = U_ZERO_ERROR;
            // Latin-ASCII drops the tone marks, so 爱 (ài) starts with 'a'.
            transliterator_.reset(icu::Transliterator::createInstance("Han-Latin; Latin-ASCII",
                                                                      UTRANS_FORWARD, status));
            if (U_FAILURE(status))
                transliterator_.reset();
        }
        if (!transliterator_)
            return 0;
        icu::UnicodeString syllable(static_cast<UChar32>(character));
        transliterator_->transliterate(syllable);
        const UChar32 first = syllable.isEmpty() ? 0 : syllable.char32At(0);
        if (first >= 'A' && first <= 'Z')
            return static_cast<char>(first - 'A' + 'a');
        if (first >= 'a' && first <= 'z')
            return static_cast<char>(first);
        return 0;
    }

    std::mutex mutex_;
    std::unique_ptr<icu::Transliterator> transliterator_;
    std::unordered_map<char32_t, char> initials_;
};

} // namespace

char pinyin_initial(char32_t character)
{
    if (!u_hasBinaryProperty(static_cast<UChar32>(character), UCHAR_IDEOGRAPHIC))
        return 0;
    static InitialCache cache;
    return cache.get(character);
}

} // namespace library
