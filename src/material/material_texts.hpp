#pragma once
// The material library's own texts, as UTF-8 (GBK where they are used): what
// the seller is told when a file cannot be taken as a picture.
#include <string_view>

namespace material {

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

} // namespace material
