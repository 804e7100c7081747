#pragma once
// The material posts in a team pack: each line of them in the posts file's
// format behind "; 素材|", a comment to every pack reader, and so signed with
// the rest of the pack (team_pack.hpp). Their pictures are named by store
// name (`<sha256>.<ext>`) and lie beside the pack (team_posts.hpp).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "material/posts_file.hpp"

namespace team {

// The posts as the lines of a pack (GBK, each ended by CR LF).
std::string team_posts_lines(const std::vector<material::Post>& posts);
// The posts of a pack's signed part; nullopt when their lines are damaged.
std::optional<std::vector<material::Post>> team_posts_in(std::string_view signed_part);

} // namespace team
