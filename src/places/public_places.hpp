#pragma once
// Public places under their real hosts and the fixed pieces the link tools
// build addresses from. Places owned by the maker or the programme are in
// places/maker_places.hpp. All of it is ASCII, so the UTF-8 source bytes are
// already the GBK bytes of the program's texts.
#include <string_view>

#include "places/maker_places.hpp"

namespace places {

// Alipay's personal transfer page; the account, amount and note go into its query.
inline constexpr std::string_view PaymentPageHost = "shenghuo.alipay.com";
inline constexpr std::string_view PaymentAddressScheme = "https://";
inline constexpr std::string_view PaymentAccountKey = "/send/payment/fill.htm?optEmail=";
inline constexpr std::string_view PaymentAmountKey = "&payAmount=";
inline constexpr std::string_view PaymentNoteKey = "&title=";

// A public URL-shortening page: "http://" and its host, no path.
inline constexpr std::string_view ShortAddressPage = "http://dwz.cn";

// The seller's shop: "http://", the promotion code, the shop's suffix.
inline constexpr std::string_view ShopAddressScheme = "http://";

// Search for other sellers' QQ-zone pages: Baidu's web search for
// site:<QQ-zone domain>, the colon sent escaped.
inline constexpr std::string_view BaiduSearchHost = "www.baidu.com";
inline constexpr std::string_view QqZoneDomain = "qzone.qq.com";
inline constexpr std::string_view PeerSearchScheme = "http://";
inline constexpr std::string_view PeerSearchQuery = "/s?word=site%3A";

// The team's forum: "http://", its host, this path.
inline constexpr std::string_view ForumScheme = "http://";
inline constexpr std::string_view ForumPath = "/forum.php";

// Public pages behind hyperlinks.
inline constexpr std::string_view WeChatWebClient = "https://wx.qq.com/";
inline constexpr std::string_view WeChatArticleSearch = "http://weixin.sogou.com/";
inline constexpr std::string_view VirusScanSite = "http://www.virustotal.com/";

} // namespace places
