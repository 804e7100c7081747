#include "team/team_posts.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <set>
#include <variant>

#include "host/charset.hpp"
#include "material/material_paths.hpp"
#include "material/material_store.hpp"
#include "material/picture_check.hpp"
#include "material/picture_store.hpp"
#include "team/held_packs.hpp"
#include "team/team_pack.hpp"
#include "team/team_texts.hpp"

namespace team {

namespace {

static_assert(material::kMaxPictureFileBytes <= kMaxLargeBodyBytes,
              "every picture a post may hold can go to the team and come back");

bool held(const Text& pictures_folder, const std::string& name)
{
    struct stat status {};
    return stat((pictures_folder + "/" + name).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

// Bytes that are a picture and give the name they were asked for.
std::optional<material::CheckedPicture> named_picture(const Bytes& body, const std::string& name)
{
    std::variant<material::CheckedPicture, material::PictureRefusal> checked =
        material::check_picture_bytes(std::string(body.begin(), body.end()));
    auto* picture = std::get_if<material::CheckedPicture>(&checked);
    if (!picture || material::picture_file_name(*picture) != name)
        return std::nullopt;
    return std::move(*picture);
}

} // namespace

std::vector<std::string> picture_names(const std::vector<material::Post>& posts)
{
    std::vector<std::string> names;
    std::set<std::string> seen;
    for (const material::Post& post : posts)
        for (const std::string& name : post.pictures)
            if (seen.insert(name).second)
                names.push_back(name);
    return names;
}

Text team_picture_address(const Text& pack_address, const std::string& name)
{
    return pack_address.substr(0, pack_address.rfind('/') + 1) + Text(kPicturesFolderAddress) +
           name;
}

PictureFetching fetch_team_pictures(const std::vector<material::Post>& posts,
                                    const Text& pictures_folder, const FetchRequest& pack,
                                    const PictureFetch& fetch)
{
    PictureFetching outcome;
    for (const std::string& name : picture_names(posts)) {
        if (held(pictures_folder, name))
            continue;
        FetchRequest request;
        request.address = team_picture_address(pack.address, name);
        request.user = pack.user;
        request.password = pack.password;
        request.large = true;
        const FetchAnswer answer = fetch(request);
        std::optional<material::CheckedPicture> picture;
        if (answer.failure == FetchFailure::None && answer.status >= 200 && answer.status < 300)
            picture = named_picture(answer.body, name);
        // Stored whole or not at all: a fetch broken off leaves nothing behind.
        if (picture && material::store_picture(pictures_folder, *picture))
            ++outcome.fetched;
        else
            ++outcome.missing;
    }
    return outcome;
}

std::vector<TeamPost> team_posts(const std::vector<Subscription>& subscriptions,
                                 const Text& library_folder)
{
    const Text pictures = material::pictures_folder_path(material::material_folder(library_folder));
    std::vector<TeamPost> posts;
    for (TeamPack& pack : held_team_packs(subscriptions, library_folder))
        for (material::Post& post : pack.posts)
            if (std::all_of(post.pictures.begin(), post.pictures.end(),
                            [&](const std::string& name) { return held(pictures, name); }))
                posts.push_back({pack.team, std::move(post)});
    return posts;
}

} // namespace team
