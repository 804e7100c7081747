#pragma once
// The posts file 素材.ini: the reply library's INI format (GBK, CR LF,
// values escaped as there), one numbered section a post:
//
//   [素材3]
//   时间=1765610000
//   内容=\=第一行\r\n第二行
//   图片=3f2a….jpg,9b01….png
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/text.hpp"

namespace material {

struct Post {
    std::uint64_t number = 0;  // its section's number, unique in the file
    std::uint64_t created = 0; // seconds since 1970
    Text text;
    std::vector<std::string> pictures; // file names in the pictures folder, in order
};

struct PostsFile {
    std::vector<Post> posts; // in the file's order
    // The first line that was not understood (1-based), 0 when there is none.
    std::size_t first_bad_line = 0;
};

PostsFile parse_posts_file(std::string_view data);

std::string posts_file_text(const std::vector<Post>& posts);

} // namespace material
