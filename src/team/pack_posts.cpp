#include "team/pack_posts.hpp"

#include "host/charset.hpp"
#include "team/team_texts.hpp"

namespace team {

std::string team_posts_lines(const std::vector<material::Post>& posts)
{
    const std::string start = gbk(kPostLineStart);
    const std::string file = material::posts_file_text(posts);
    std::string lines;
    for (std::size_t at = 0; at < file.size();) {
        std::size_t end = file.find("\r\n", at);
        if (end == std::string::npos)
            end = file.size();
        lines.append(start).append(file, at, end - at).append("\r\n");
        at = end + 2;
    }
    return lines;
}

std::optional<std::vector<material::Post>> team_posts_in(std::string_view signed_part)
{
    const std::string start = gbk(kPostLineStart);
    std::string file;
    for (std::size_t at = 0; at < signed_part.size();) {
        std::size_t end = signed_part.find("\r\n", at);
        if (end == std::string_view::npos)
            end = signed_part.size();
        const std::string_view line = signed_part.substr(at, end - at);
        if (line.starts_with(start))
            file.append(line.substr(start.size())).append("\r\n");
        at = end + 2;
    }
    material::PostsFile posts = material::parse_posts_file(file);
    if (posts.first_bad_line != 0)
        return std::nullopt;
    return std::move(posts.posts);
}

} // namespace team
