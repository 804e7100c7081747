// The checks a file passes before it is decoded as a picture: its format
// from its first bytes, a JPEG that reaches its end, and the byte bound,
// applied before the file is read.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <variant>

#include "material/picture_check.hpp"
#include "support/temp_dir.hpp"

using namespace material;

namespace {

using Sniffed = std::variant<PictureFormat, PictureRefusal>;

struct SniffCase {
    const char* name;
    std::string head;
    Sniffed expected;
};

std::string bytes(std::initializer_list<unsigned> values)
{
    std::string out;
    for (unsigned value : values)
        out.push_back(static_cast<char>(value));
    return out;
}

// A JPEG's structure without real picture data: start, an APP0 segment, a
// scan whose data holds a stuffed 0xFF and a restart marker, and the end.
const std::string kSkeletonJpeg = bytes({0xFF, 0xD8,                         // start
                                         0xFF, 0xE0, 0x00, 0x04, 0x4A, 0x46, // APP0
                                         0xFF, 0xDA, 0x00, 0x03, 0x01,       // scan header
                                         0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, // scan data
                                         0x56, 0xFF, 0xFF, 0xD9});           // fill, end

} // namespace

TEST(PictureCheck, SniffsTheFormatFromTheFirstBytes)
{
    const std::vector<SniffCase> cases{
        {"jpeg", bytes({0xFF, 0xD8, 0xFF, 0xE0}), PictureFormat::Jpeg},
        {"png", std::string("\x89PNG\r\n\x1A\n", 8), PictureFormat::Png},
        {"gif87", "GIF87a", PictureFormat::Gif},
        {"gif89", "GIF89a", PictureFormat::Gif},
        {"webp", std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), PictureFormat::WebP},
        {"riff that is a sound", std::string("RIFF\x10\0\0\0WAVEfmt ", 16),
         PictureRefusal::NotAPicture},
        {"heic from a phone",
         std::string("\0\0\0\x18"
                     "ftypheic\0\0\0\0",
                     16),
         PictureRefusal::UnsupportedFormat},
        {"heif",
         std::string("\0\0\0\x18"
                     "ftypmif1\0\0\0\0",
                     16),
         PictureRefusal::UnsupportedFormat},
        {"avif",
         std::string("\0\0\0\x1C"
                     "ftypavif\0\0\0\0",
                     16),
         PictureRefusal::UnsupportedFormat},
        {"mp4 video",
         std::string("\0\0\0\x18"
                     "ftypisom\0\0\0\0",
                     16),
         PictureRefusal::NotAPicture},
        {"tiff", std::string("II*\0", 4), PictureRefusal::UnsupportedFormat},
        {"bmp", "BM6", PictureRefusal::UnsupportedFormat},
        {"text", "hello", PictureRefusal::NotAPicture},
        {"empty", "", PictureRefusal::NotAPicture},
        {"two bytes of a jpeg", bytes({0xFF, 0xD8}), PictureRefusal::NotAPicture},
    };
    for (const SniffCase& c : cases)
        EXPECT_EQ(sniff_picture_format(c.head), c.expected) << c.name;
}

TEST(PictureCheck, AJpegCutAnywhereBeforeItsEndIsTruncated)
{
    EXPECT_FALSE(jpeg_is_truncated(kSkeletonJpeg));
    // Trailing bytes after the end marker are common and harmless.
    EXPECT_FALSE(jpeg_is_truncated(kSkeletonJpeg + "trailer"));
    for (std::size_t length = 3; length < kSkeletonJpeg.size(); ++length)
        EXPECT_TRUE(jpeg_is_truncated(kSkeletonJpeg.substr(0, length))) << "cut at " << length;
}

TEST(PictureCheck, AJpegWithoutMarkersIsDamagedNotTruncated)
{
    const auto checked =
        check_picture_bytes(bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02, 0x12, 0x34, 0x56, 0x78}));
    ASSERT_TRUE(std::holds_alternative<PictureRefusal>(checked));
    EXPECT_EQ(std::get<PictureRefusal>(checked), PictureRefusal::Damaged);
}

TEST(PictureCheck, AFileOverTheBoundIsRefusedUnread)
{
    TempDir dir;
    // 200 MB that take no disk: a JPEG's first bytes, then a hole.
    const std::string path = dir.write_file("huge.jpg", kSkeletonJpeg);
    ASSERT_EQ(truncate(path.c_str(), off_t{200} << 20), 0);
    const auto checked = read_picture_file(path);
    ASSERT_TRUE(std::holds_alternative<PictureRefusal>(checked));
    EXPECT_EQ(std::get<PictureRefusal>(checked), PictureRefusal::FileTooLarge);
}

TEST(PictureCheck, AWholeJpegFileIsReadWithItsFormat)
{
    TempDir dir;
    const auto checked = read_picture_file(dir.write_file("whole.jpg", kSkeletonJpeg));
    ASSERT_TRUE(std::holds_alternative<CheckedPicture>(checked));
    EXPECT_EQ(std::get<CheckedPicture>(checked).bytes, kSkeletonJpeg);
    EXPECT_EQ(std::get<CheckedPicture>(checked).format, PictureFormat::Jpeg);
}

TEST(PictureCheck, DimensionsAreBoundedByThePixelCount)
{
    EXPECT_TRUE(dimensions_allowed(4000, 3000));
    EXPECT_TRUE(dimensions_allowed(8192, 8192));
    EXPECT_FALSE(dimensions_allowed(8192, 8193));
    EXPECT_FALSE(dimensions_allowed(100000, 100000));
    EXPECT_FALSE(dimensions_allowed(0, 10));
}
