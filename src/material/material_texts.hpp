#pragma once
// The material library's own names and texts, as UTF-8 (GBK where they are
// used): its folder and files, the keys of its posts file, and what the seller
// is told when a file cannot be taken as a picture or a post cannot be saved.
#include <array>
#include <cstddef>
#include <string_view>

namespace material {

// A folder beside 话术.ini: the posts file and, in their own folder, the
// pictures, each named by the hash of its content.
inline constexpr std::string_view kMaterialFolderName = "素材库";
inline constexpr std::string_view kPostsFileName = "素材.ini";
inline constexpr std::string_view kPicturesFolderName = "图片";

// One section a post, numbered: [素材12]. Its keys: when it was made (seconds
// since 1970), its text, its pictures' file names in the post's order.
inline constexpr std::string_view kPostSectionPrefix = "素材";
inline constexpr std::string_view kCreatedKey = "时间";
inline constexpr std::string_view kTextKey = "内容";
inline constexpr std::string_view kPicturesKey = "图片";
inline constexpr char kPictureSeparator = ',';

// As many as a moments post shows.
inline constexpr std::size_t kMaxPicturesPerPost = 9;

inline constexpr std::string_view kTooManyPicturesMessage = "一条素材最多九张图片，没有保存。";
inline constexpr std::string_view kPostNotSavedMessage =
    "素材库无法保存（文件夹不能写入或被其他程序占用），请稍后再试。";
// A posts file that cannot be read, cut around its path (and the line not
// understood): it is left as it is, and new posts are not saved over it.
inline constexpr std::string_view kPostsDamagedBefore = "素材库文件“";
inline constexpr std::string_view kPostsDamagedLineBefore = "”第";
inline constexpr std::string_view kPostsDamagedLineAfter =
    "行无法识别，已保持原样，新的素材不会保存到它里面。";
inline constexpr std::string_view kPostsUnreadableAfter =
    "”无法读取，已保持原样，新的素材不会保存到它里面。";

inline constexpr std::string_view kNotAPictureMessage =
    "这个文件不是图片，没有添加。可以添加 JPEG、PNG、WebP 和 GIF 图片。";
inline constexpr std::string_view kUnsupportedFormatMessage =
    "不支持这种图片格式（例如手机拍的 HEIC），没有添加。可以添加 JPEG、PNG、WebP 和 GIF "
    "图片，请先在手机上转成 JPEG 再添加。";
inline constexpr std::string_view kFileTooLargeMessage =
    "这个图片文件太大（超过 64 MB），没有添加。";
inline constexpr std::string_view kTooManyPixelsMessage =
    "这张图片太大（超过 6400 万像素），没有添加。";
inline constexpr std::string_view kTruncatedMessage =
    "这张图片不完整（文件被截断了），没有添加。请重新保存或下载后再添加。";
inline constexpr std::string_view kDamagedMessage = "这张图片已损坏，无法读取，没有添加。";
inline constexpr std::string_view kUnreadableMessage = "无法读取这个文件，没有添加。";

// A material pack: posts and their pictures in one file for another seller
// or computer. Between its own first and last lines, blocks each under a line
// that names it and counts its bytes: the posts in the posts file's format,
// then each picture the posts show, once, under its name in the store
// ("图片=3f2a….jpg,48213"). A pack cut short lacks its last line.
inline constexpr std::string_view kMaterialPackFirstLine = "; 素材包开始";
inline constexpr std::string_view kMaterialPackLastLine = "; 素材包结束";
inline constexpr std::string_view kPackPostsKey = "素材";
inline constexpr std::string_view kPackPictureKey = "图片";

// Why a pack imported nothing: one line each.
inline constexpr std::string_view kPackUnreadableMessage =
    "无法读取这个素材包文件，没有导入任何素材。";
inline constexpr std::string_view kPackNotAPackMessage =
    "这个文件不是素材包，没有导入任何素材。请选择用“导出素材…”保存的文件。";
inline constexpr std::string_view kPackCutMessage =
    "这个素材包不完整（文件被截断了），没有导入任何素材。请重新发送或下载后再导入。";
inline constexpr std::string_view kPackDamagedMessage = "这个素材包已损坏，没有导入任何素材。";
inline constexpr std::string_view kPackBadPictureMessage =
    "素材包里有文件不是可用的图片（格式不支持或已损坏），没有导入任何素材。";
inline constexpr std::string_view kPackMismatchMessage =
    "素材包里有图片和它的记录不符（文件被改动或损坏），没有导入任何素材。";
inline constexpr std::string_view kPackPictureTooLargeMessage =
    "素材包里有图片太大（超过 64 MB），没有导入任何素材。";
inline constexpr std::string_view kPackEmptyMessage = "这个素材包里没有素材。";
inline constexpr std::string_view kPackNotStoredMessage =
    "素材包的图片无法保存到素材库（文件夹不能写入或磁盘已满），没有导入任何素材。";

// The stamp's settings: 配置.ini, a section of their own.
inline constexpr std::string_view kStampSection = "水印";
inline constexpr std::string_view kStampLineKey = "微信号";
inline constexpr std::string_view kStampAddressKey = "二维码地址";
inline constexpr std::string_view kStampCornerKey = "位置";
inline constexpr std::string_view kStampPercentKey = "大小";
// The corners as stored and shown, in the order of material::Corner.
inline constexpr std::array<std::string_view, 4> kCornerNames{"左上", "右上", "左下", "右下"};

} // namespace material
