#pragma once
// The texts and places of the update check. UTF-8 here; GBK where used.
#include <cstddef>
#include <string_view>

#include "places/maker_places.hpp"
#include "host/host_services.hpp"

namespace update {

// Fetched for the check and opened for the download.
inline constexpr std::string_view kReleasePage = maker::kReleasePage;

// The release page is sent in UTF-8; the program works in GB18030/GBK.
inline constexpr std::string_view kPageEncoding = "UTF-8";
inline constexpr std::string_view kTextEncoding = "GB18030";

// The page's title holds the latest version between these two markers.
inline constexpr std::string_view kVersionStart = "<title>Talvano工具箱";
inline constexpr std::string_view kVersionEnd = "~";

// The offer: before + version as found + after, under the caption.
inline constexpr std::string_view kOfferBefore = "服务器最新版为V";
inline constexpr std::string_view kOfferAfter = "，是否下载最新版?";
inline constexpr std::string_view kOfferCaption = "程序已更新";

// The version as the offer shows it: control characters left out, and cut
// (between two characters, marked) beyond this many bytes, so that a page
// cannot push the box's buttons off the screen. The version compared is the
// one found.
inline constexpr std::size_t kMaxShownVersionBytes = 32;
inline constexpr std::string_view kVersionCut = "…";

} // namespace update
