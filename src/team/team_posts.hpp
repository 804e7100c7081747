#pragma once
// The pictures of a team pack's posts (pack_posts.hpp): beside the pack in
// its folder under their store names (`<sha256>.<ext>`). The signature covers
// the names and a name is the hash of its bytes, so a picture needs no
// signature of its own: it is taken only when its bytes give its name. An
// agent is shown a team's posts once all their pictures are held.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "host/fetch_exchange.hpp"
#include "host/text.hpp"
#include "material/posts_file.hpp"
#include "team/subscription.hpp"

namespace team {

// Each picture the posts show, once, in the order they first show it.
std::vector<std::string> picture_names(const std::vector<material::Post>& posts);

// Where a picture lies beside the pack at `pack_address`.
Text team_picture_address(const Text& pack_address, const std::string& name);

struct PictureFetching {
    std::size_t fetched = 0; // taken into the pictures folder now
    std::size_t missing = 0; // still not held: refused, or the server failed
};

using PictureFetch = std::function<FetchAnswer(const FetchRequest& request)>;

// Gets the posts' pictures `pictures_folder` lacks, one at a time beside the
// pack, each kept only when it is a picture whose bytes give its name; a
// picture held is never asked for.
PictureFetching fetch_team_pictures(const std::vector<material::Post>& posts,
                                    const Text& pictures_folder, const FetchRequest& pack,
                                    const PictureFetch& fetch);

struct TeamPost {
    Text team;
    material::Post post;
};

// The posts of each subscribed team's held pack whose pictures are all held
// in `pictures_folder`, in the order of the subscriptions and of each pack.
std::vector<TeamPost> team_posts(const std::vector<Subscription>& subscriptions,
                                 const Text& library_folder);

} // namespace team
