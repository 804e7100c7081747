#pragma once
// The agent holds a team's pack beside her library, subscribed, as a fetch
// left it: written into the settings folder before the program starts.
#include <cstddef>
#include <span>
#include <vector>

#include "library/reply_library.hpp"
#include "material/posts_file.hpp"
#include "support/temp_dir.hpp"

// The pack of the upline's `groups` and `posts`, signed by a key of its own,
// for the team 春风团队 (version 1, from https://dav.example/team.ini).
void hold_team_pack(const TempDir& settings_folder, const library::ReplyLibrary& upline,
                    std::span<const std::size_t> groups,
                    const std::vector<material::Post>& posts = {});
