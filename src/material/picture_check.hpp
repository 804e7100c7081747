#pragma once
// What a file must be before it is decoded as a picture: a format the
// material library takes, a bounded size, a whole file, and dimensions the
// decoder is allowed to allocate. Decoding itself is the Qt binding's.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "host/text.hpp"

namespace material {

enum class PictureFormat { Jpeg, Png, WebP, Gif };

enum class PictureRefusal {
    NotAPicture,
    UnsupportedFormat, // a picture, but one we do not decode (HEIC, AVIF, ...)
    FileTooLarge,
    TooManyPixels,
    Truncated,
    Damaged,
    Unreadable,
};

// A phone's photograph is well under this; a larger file is refused unread.
inline constexpr std::size_t kMaxPictureFileBytes = std::size_t{64} << 20;
// 64 megapixels: every phone camera's full size, and 256 MB decoded.
inline constexpr std::uint64_t kMaxPicturePixels = std::uint64_t{64} << 20;
// What the decoder may allocate for one picture, in MB: four bytes a pixel.
inline constexpr int kPictureAllocationLimitMb = static_cast<int>((kMaxPicturePixels * 4) >> 20);

// The format told by the file's first bytes, or why it is refused: a
// picture in a format not decoded here, or no picture at all.
std::variant<PictureFormat, PictureRefusal> sniff_picture_format(std::string_view head);

// A JPEG whose markers do not reach its end-of-image: cut off while copied.
bool jpeg_is_truncated(std::string_view bytes);

// The file's bytes when it can be taken to the decoder: bounded before it is
// read, its format known and, for a JPEG, whole.
struct CheckedPicture {
    std::string bytes;
    PictureFormat format;
};
std::variant<CheckedPicture, PictureRefusal> read_picture_file(const Text& path);
// The same for bytes from elsewhere (the clipboard).
std::variant<CheckedPicture, PictureRefusal> check_picture_bytes(std::string bytes);

// Whether the decoder may go on with a picture of the size its header claims.
bool dimensions_allowed(std::int64_t width, std::int64_t height);

// The line the seller reads, in GBK.
Text refusal_message(PictureRefusal refusal);

} // namespace material
