#include "library/library_index.hpp"

#include <algorithm>

#include "host/charset.hpp"

namespace library {

namespace {

constexpr std::size_t kLineTextLength = 60; // characters
constexpr std::string_view kTitleTextSeparator = "　—　";
constexpr std::string_view kCut = "…";

bool is_blank(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// UTF-8 on one line: blanks and line breaks at the ends dropped, inside
// folded to one blank; cut after `length` characters.
std::string one_line(const std::string& utf8, std::size_t length)
{
    std::string out;
    std::size_t characters = 0;
    bool blank = false;
    for (std::size_t at = 0; at < utf8.size(); ++at) {
        const auto c = static_cast<unsigned char>(utf8[at]);
        if (is_blank(c)) {
            blank = !out.empty();
            continue;
        }
        const bool starts_character = (c & 0xC0) != 0x80;
        if (starts_character && blank) {
            blank = false;
            if (++characters > length)
                return out + std::string(kCut);
            out += ' ';
        }
        if (starts_character && ++characters > length)
            return out + std::string(kCut);
        out += static_cast<char>(c);
    }
    return out;
}

std::string line_of(const Reply& reply)
{
    return to_desktop(reply.title) + std::string(kTitleTextSeparator) +
           one_line(to_desktop(reply.text), kLineTextLength);
}

} // namespace

LibraryIndex::LibraryIndex(std::shared_ptr<const LoadedLibrary> loaded, const LibraryIndex* earlier)
    : loaded_(std::move(loaded)), search_(loaded_->library, earlier ? &earlier->search_ : nullptr)
{
}

const Reply* LibraryIndex::find(ReplyId id) const
{
    return library().find(id);
}

std::optional<ReplyLibrary::Place> LibraryIndex::place_of(ReplyId id) const
{
    return library().place_of(id);
}

std::string LibraryIndex::line(ReplyId id) const
{
    const Reply* reply = find(id);
    return reply ? line_of(*reply) : std::string();
}

std::vector<ReplyId> LibraryIndex::filter(const Text& query,
                                          std::span<const std::size_t> groups) const
{
    std::vector<ReplyId> ids = search_.filter(query);
    std::erase_if(ids, [&](ReplyId id) {
        const auto place = place_of(id);
        return !place || !std::binary_search(groups.begin(), groups.end(), place->group);
    });
    return ids;
}

} // namespace library
