#pragma once
// The texts and places of the update check. UTF-8 here; GBK where used.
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

}  // namespace update
