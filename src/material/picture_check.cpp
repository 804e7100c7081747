#include "material/picture_check.hpp"

#include <sys/stat.h>

#include <array>
#include <cstring>
#include <optional>

#include "host/charset.hpp"
#include "host/file_access.hpp"
#include "material/material_texts.hpp"

namespace material {

namespace {

bool starts_with_at(std::string_view bytes, std::size_t at, std::string_view prefix)
{
    return bytes.size() >= at + prefix.size() && bytes.substr(at, prefix.size()) == prefix;
}

// ISO base media files (HEIC, AVIF, but also MP4 videos) carry their brand
// after "ftyp"; only the picture brands are pictures.
bool is_iso_media_picture(std::string_view head)
{
    static constexpr std::array<std::string_view, 8> kPictureBrands{"heic", "heix", "hevc", "hevx",
                                                                    "mif1", "msf1", "avif", "avis"};
    if (!starts_with_at(head, 4, "ftyp") || head.size() < 12)
        return false;
    const std::string_view brand = head.substr(8, 4);
    for (std::string_view picture : kPictureBrands)
        if (brand == picture)
            return true;
    return false;
}

// Pictures in formats the library does not take: TIFF, BMP, Photoshop.
bool is_other_picture(std::string_view head)
{
    return starts_with_at(head, 0, std::string_view("II*\0", 4)) ||
           starts_with_at(head, 0, std::string_view("MM\0*", 4)) || starts_with_at(head, 0, "BM") ||
           starts_with_at(head, 0, "8BPS");
}

unsigned byte_at(std::string_view bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at]);
}

bool is_restart_marker(unsigned marker)
{
    return marker >= 0xD0 && marker <= 0xD7;
}

// The offset of the marker that ends the entropy-coded data starting at
// `from`, or nothing when the data runs to the file's end. Inside that data
// a 0xFF byte is followed by 0x00 (stuffing), a restart marker or fill.
std::optional<std::size_t> end_of_scan(std::string_view bytes, std::size_t from)
{
    std::size_t at = from;
    while (at + 1 < bytes.size()) {
        const void* found = std::memchr(bytes.data() + at, 0xFF, bytes.size() - at - 1);
        if (!found)
            return std::nullopt;
        at = static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
        const unsigned next = byte_at(bytes, at + 1);
        if (next != 0x00 && next != 0xFF && !is_restart_marker(next))
            return at;
        at += next == 0xFF ? 1 : 2;
    }
    return std::nullopt;
}

// Walks the JPEG's segments to its end-of-image marker.
std::optional<PictureRefusal> jpeg_fault(std::string_view bytes)
{
    constexpr unsigned kEndOfImage = 0xD9;
    constexpr unsigned kStartOfScan = 0xDA;
    std::size_t at = 2;
    while (true) {
        while (at < bytes.size() && byte_at(bytes, at) == 0xFF && at + 1 < bytes.size() &&
               byte_at(bytes, at + 1) == 0xFF)
            ++at; // fill bytes before a marker
        if (at + 2 > bytes.size())
            return PictureRefusal::Truncated;
        if (byte_at(bytes, at) != 0xFF)
            return PictureRefusal::Damaged;
        const unsigned marker = byte_at(bytes, at + 1);
        if (marker == kEndOfImage)
            return std::nullopt;
        if (is_restart_marker(marker) || marker == 0x01) {
            at += 2;
            continue;
        }
        if (at + 4 > bytes.size())
            return PictureRefusal::Truncated;
        const std::size_t length = (byte_at(bytes, at + 2) << 8) | byte_at(bytes, at + 3);
        if (length < 2)
            return PictureRefusal::Damaged;
        at += 2 + length;
        if (at > bytes.size())
            return PictureRefusal::Truncated;
        if (marker == kStartOfScan) {
            const std::optional<std::size_t> scan_end = end_of_scan(bytes, at);
            if (!scan_end)
                return PictureRefusal::Truncated;
            at = *scan_end;
        }
    }
}

std::variant<CheckedPicture, PictureRefusal> checked(std::string bytes)
{
    const auto format = sniff_picture_format(bytes);
    if (const auto* refusal = std::get_if<PictureRefusal>(&format))
        return *refusal;
    const PictureFormat known = std::get<PictureFormat>(format);
    if (known == PictureFormat::Jpeg)
        if (const std::optional<PictureRefusal> fault = jpeg_fault(bytes))
            return *fault;
    return CheckedPicture{std::move(bytes), known};
}

} // namespace

std::variant<PictureFormat, PictureRefusal> sniff_picture_format(std::string_view head)
{
    if (starts_with_at(head, 0, "\xFF\xD8\xFF"))
        return PictureFormat::Jpeg;
    if (starts_with_at(head, 0, "\x89PNG\r\n\x1A\n"))
        return PictureFormat::Png;
    if (starts_with_at(head, 0, "GIF87a") || starts_with_at(head, 0, "GIF89a"))
        return PictureFormat::Gif;
    if (starts_with_at(head, 0, "RIFF") && starts_with_at(head, 8, "WEBP"))
        return PictureFormat::WebP;
    if (is_iso_media_picture(head) || is_other_picture(head))
        return PictureRefusal::UnsupportedFormat;
    return PictureRefusal::NotAPicture;
}

bool jpeg_is_truncated(std::string_view bytes)
{
    return jpeg_fault(bytes) == PictureRefusal::Truncated;
}

std::variant<CheckedPicture, PictureRefusal> read_picture_file(const Text& path)
{
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return PictureRefusal::Unreadable;
    if (static_cast<std::uint64_t>(st.st_size) > kMaxPictureFileBytes)
        return PictureRefusal::FileTooLarge;
    std::optional<std::string> bytes = read_whole(path.c_str(), kMaxPictureFileBytes);
    if (!bytes)
        return PictureRefusal::Unreadable;
    return checked(std::move(*bytes));
}

std::variant<CheckedPicture, PictureRefusal> check_picture_bytes(std::string bytes)
{
    if (bytes.size() > kMaxPictureFileBytes)
        return PictureRefusal::FileTooLarge;
    return checked(std::move(bytes));
}

bool dimensions_allowed(std::int64_t width, std::int64_t height)
{
    return width > 0 && height > 0 &&
           static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <=
               kMaxPicturePixels;
}

Text refusal_message(PictureRefusal refusal)
{
    switch (refusal) {
    case PictureRefusal::NotAPicture: return gbk(kNotAPictureMessage);
    case PictureRefusal::UnsupportedFormat: return gbk(kUnsupportedFormatMessage);
    case PictureRefusal::FileTooLarge: return gbk(kFileTooLargeMessage);
    case PictureRefusal::TooManyPixels: return gbk(kTooManyPixelsMessage);
    case PictureRefusal::Truncated: return gbk(kTruncatedMessage);
    case PictureRefusal::Damaged: return gbk(kDamagedMessage);
    case PictureRefusal::Unreadable: break;
    }
    return gbk(kUnreadableMessage);
}

} // namespace material
