#pragma once
// The names and texts of the settings storage, as UTF-8 (GBK where shown).
#include <string_view>

namespace settings {

inline constexpr std::string_view kFileName = "配置.ini"; // UTF-8 on disk

// Said once when a save fails: before + the file tried + after, under the caption.
inline constexpr std::string_view kNotSavedBefore = "无法写入配置文件：\r\n";
inline constexpr std::string_view kNotSavedAfter = "\r\n刚才的设置没有保存。";
inline constexpr std::string_view kNotSavedCaption = "配置未保存";

// Said once when the file is too large to read: before + the file, under the
// caption; the file is never written over.
inline constexpr std::string_view kTooLargeBefore =
    "配置文件太大，无法读取，已原样保留，设置不会写入：";
inline constexpr std::string_view kTooLargeCaption = "配置未读取";

} // namespace settings
