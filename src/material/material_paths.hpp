#pragma once
// Where the material folder keeps its posts file and its pictures.
#include "host/text.hpp"
#include "material/material_texts.hpp"

namespace material {

inline Text posts_file_path(const Text& material_folder)
{
    return material_folder + "/" + Text(kPostsFileName);
}

inline Text pictures_folder_path(const Text& material_folder)
{
    return material_folder + "/" + Text(kPicturesFolderName);
}

} // namespace material
