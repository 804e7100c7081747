#pragma once
// What the material library tests store and look at: a picture that passes
// as a PNG by its first bytes, and the names of a folder's files.
#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "host/text.hpp"
#include "material/picture_check.hpp"

inline material::CheckedPicture png_picture(const std::string& content)
{
    return material::CheckedPicture{std::string("\x89PNG\r\n\x1A\n", 8) + content,
                                    material::PictureFormat::Png};
}

// Sorted; none for a folder that is not there.
inline std::vector<std::string> files_in(const Text& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
