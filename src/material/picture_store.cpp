#include "material/picture_store.hpp"

#include <sodium.h>

#include <array>

#include "host/file_access.hpp"

namespace material {

namespace {

const char* extension_of(PictureFormat format)
{
    switch (format) {
    case PictureFormat::Jpeg: return ".jpg";
    case PictureFormat::Png: return ".png";
    case PictureFormat::WebP: return ".webp";
    case PictureFormat::Gif: break;
    }
    return ".gif";
}

} // namespace

std::string picture_file_name(const CheckedPicture& picture)
{
    std::array<unsigned char, crypto_hash_sha256_BYTES> hash{};
    crypto_hash_sha256(hash.data(), reinterpret_cast<const unsigned char*>(picture.bytes.data()),
                       picture.bytes.size());
    std::array<char, crypto_hash_sha256_BYTES * 2 + 1> hex{};
    sodium_bin2hex(hex.data(), hex.size(), hash.data(), hash.size());
    return std::string(hex.data()) + extension_of(picture.format);
}

std::optional<std::string> store_picture(const Text& pictures_folder, const CheckedPicture& picture)
{
    std::string name = picture_file_name(picture);
    if (!make_folders(pictures_folder) ||
        !write_file_once(pictures_folder + "/" + name, picture.bytes))
        return std::nullopt;
    return name;
}

} // namespace material
