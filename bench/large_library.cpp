#include "large_library.hpp"

#include <random>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/charset.hpp"
#include "replies/reply_texts.hpp"

namespace {

std::vector<std::string> reply_characters()
{
    std::vector<std::string> characters;
    for (std::span<const ReplyEntry> set : reply_sets()) {
        for (const ReplyEntry& entry : set) {
            const std::string_view text = entry.text;
            for (std::size_t at = 0; at < text.size();) {
                const auto lead = static_cast<unsigned char>(text[at]);
                const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
                if (lead >= 0x80)
                    characters.emplace_back(text.substr(at, length));
                at += length;
            }
        }
    }
    for (const char* word : {"vad", "zid", "VIP", "298", "QQ", "ok"})
        characters.emplace_back(word);
    return characters;
}

} // namespace

library::ReplyLibrary large_library(int replies)
{
    const std::vector<std::string> characters = reply_characters();
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, characters.size() - 1);
    library::ReplyLibrary library;
    const std::size_t first_own = library.groups().size();
    for (int g = 0; g < kLargeLibraryGroups; ++g)
        library.add_group(gbk("分组") + std::to_string(g));
    for (int r = 0; r < replies; ++r) {
        std::string text;
        for (int c = 0; c < kLargeLibraryCharacters; ++c)
            text += characters[pick(random)];
        const std::string title =
            characters[pick(random)] + characters[pick(random)] + std::to_string(r);
        const std::size_t group = first_own + static_cast<std::size_t>(r % kLargeLibraryGroups);
        const library::ReplyId id = *library.add_reply(group, gbk(title), gbk(text));
        if (r % 3 == 0)
            library.mark_used(id);
    }
    return library;
}
