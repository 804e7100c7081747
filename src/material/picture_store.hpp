#pragma once
// The pictures of the material library, each kept once in the pictures
// folder under the hash of its content (SHA-256): the same picture in two
// posts is one file. A stored picture is never changed.
#include <optional>
#include <string>

#include "host/text.hpp"
#include "material/picture_check.hpp"

namespace material {

// The hash as hex, and the format's extension: "3f2a….jpg".
std::string picture_file_name(const CheckedPicture& picture);

// Stores the picture in `pictures_folder` (made when missing) unless it is
// there already; its file name, or nothing when it could not be written.
std::optional<std::string> store_picture(const Text& pictures_folder,
                                         const CheckedPicture& picture);

} // namespace material
