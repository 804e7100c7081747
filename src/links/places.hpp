#pragma once
// The places of the link tools: public services under their real hosts, the
// fixed pieces the addresses are built from, and the address of every
// hyperlink control. Places owned by the maker or the programme come from
// app/maker_places.hpp. All of it is ASCII, so the UTF-8 source bytes are
// already the GBK bytes of the program's texts.
#include <array>
#include <string_view>

#include "app/maker_places.hpp"

namespace links {

// Alipay's personal transfer page; the account, amount and note go into its query.
inline constexpr std::string_view PaymentPageHost = "shenghuo.alipay.com";
inline constexpr std::string_view PaymentAddressScheme = "https://";
inline constexpr std::string_view PaymentAccountKey = "/send/payment/fill.htm?optEmail=";
inline constexpr std::string_view PaymentAmountKey = "&payAmount=";
inline constexpr std::string_view PaymentNoteKey = "&title=";

// A public URL-shortening page: "http://" and its host, no path.
inline constexpr std::string_view ShortAddressPage = "http://dwz.cn";

// A public service answering "/api.php?text=..." with the QR image of the text.
inline constexpr std::string_view QrServiceHost = "qr.liantu.com";
inline constexpr std::string_view QrRequestScheme = "http://";
inline constexpr std::string_view QrRequestPath = "/api.php?text=";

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

// The address every hyperlink control opens by itself when pressed.
// 超级链接框15 has none: pressing it runs its handler instead.
struct HyperlinkPlace {
    std::string_view control;
    std::string_view address;
};

inline constexpr std::array<HyperlinkPlace, 12> HyperlinkPlaces{{
    {"超级链接框6", maker::kWeChatDesktopShare},
    {"超级链接框7", WeChatWebClient},
    {"超级链接框8", WeChatArticleSearch},
    {"超级链接框9", maker::kDovevDownload},
    {"超级链接框3", maker::kWebSite},
    {"超级链接框1", VirusScanSite},
    {"超级链接框12", maker::kAffiliateSignUp},
    {"超级链接框16", maker::kBackOfficeArticle},
    {"超级链接框5", maker::kWeChatAccountArticle},
    {"超级链接框11", maker::kMomentsArticle},
    {"超级链接框2", maker::kTutorialVideo},
    {"超级链接框15", ""},
}};

// The hyperlink's own address; empty for 超级链接框15 and for any other control.
constexpr std::string_view hyperlink_address(std::string_view control)
{
    for (const HyperlinkPlace& place : HyperlinkPlaces)
        if (place.control == control)
            return place.address;
    return {};
}

}  // namespace links
