#include "team_packs.hpp"

#include <numeric>
#include <vector>

#include "host/charset.hpp"
#include "large_library.hpp"
#include "team/team_pack.hpp"

std::string large_team_pack(const team::SigningKey& key, std::uint64_t version, int replies)
{
    library::ReplyLibrary library = large_library(replies);
    const std::size_t first_own = library.groups().size() - kLargeLibraryGroups;
    for (std::uint64_t v = 2; v <= version; ++v)
        library.add_reply(first_own, gbk("新品") + std::to_string(v),
                          gbk("第") + std::to_string(v) + gbk("版新增的话术"));
    std::vector<std::size_t> groups(library.groups().size() - first_own);
    std::iota(groups.begin(), groups.end(), first_own);
    return *team::team_pack_text({gbk("春风团队"), version}, key, library, groups);
}
