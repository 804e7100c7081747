#pragma once
// Every place and contact owned by the program's maker, in one file. The
// maker's real hosts are not known here; they stand under the reserved
// ".example" domain so that nothing leaves for a real host by accident.
// Texts are UTF-8 here and converted to GBK where they are used.
#include <string_view>

namespace maker {

// The web site's host is short: it follows "Talvano软件官网 " in the 168 pixels of
// 超级链接框3, and ends the window caption.
inline constexpr std::string_view kWebSiteHost = "tv.example";
inline constexpr std::string_view kWebSite = "http://tv.example/";
inline constexpr std::string_view kNewsPage = "http://tv.example/news/";
// The program's id, after the maker's name: the name of its desktop entry and
// icon (by which a desktop matches the window to them) and of its folder in
// the user's configuration folder.
inline constexpr std::string_view kProgramId = "example.talvano.toolbox";
inline constexpr std::string_view kQqNumber = "80000001";
inline constexpr std::string_view kEmail = "pay@talvano.example";
// The programme contact who unlocks affiliate accounts.
inline constexpr std::string_view kContactQqNumber = "80000002";

// The release page: its title carries the latest version; fetched at every start.
inline constexpr std::string_view kReleasePage = "http://pan.talvano.example/s/release";

// Course downloads and their access codes.
inline constexpr std::string_view kOfficialJuniorCourse =
    "http://pan.talvano.example/s/junior-official";
inline constexpr std::string_view kTalvanoJuniorCourse =
    "http://pan.talvano.example/s/junior-talvano";
inline constexpr std::string_view kVideoCourseShare = "http://pan.talvano.example/s/video-lite";
inline constexpr std::string_view kVideoCourseCode = "v7k2";
inline constexpr std::string_view kExerciseShare = "http://pan.talvano.example/s/slim-exercise";
inline constexpr std::string_view kExerciseCode = "m4q9";
inline constexpr std::string_view kWeChatDesktopShare =
    "http://pan.talvano.example/s/wechat-desktop";

// The programme's QQ groups (invitation pages) and the team's forum.
inline constexpr std::string_view kJuniorGroupInvite = "http://qun.talvano.example/join/junior";
inline constexpr std::string_view kIntermediateGroupInvite =
    "http://qun.talvano.example/join/intermediate";
inline constexpr std::string_view kVipGroupInvite = "http://qun.talvano.example/join/vip";
inline constexpr std::string_view kForumHost = "bbs.talvano.example";

// Articles, tutorial video and downloads published by the maker or the programme.
inline constexpr std::string_view kAffiliateSignUp = "http://union.talvano.example/";
inline constexpr std::string_view kBackOfficeArticle = "http://tv.example/articles/back-office";
inline constexpr std::string_view kWeChatAccountArticle =
    "http://tv.example/articles/wechat-account";
inline constexpr std::string_view kMomentsArticle = "http://tv.example/articles/moments";
inline constexpr std::string_view kDovevDownload = "http://tv.example/download/dovev";
inline constexpr std::string_view kTutorialVideo =
    "http://video.talvano.example/toolbox-tutorial.mp4";

// The programme's product shops. A seller's own shop is the shop's domain with
// the seller's promotion code as the first label of the host name, so each
// shop is kept as the suffix that follows the code: "." + domain + "/".
inline constexpr std::string_view kSlimmingShopSuffix = ".slim-shop.example/";
inline constexpr std::string_view kAcneShopSuffix = ".vad-shop.example/";
inline constexpr std::string_view kBreastCareShopSuffix = ".zid-shop.example/";

} // namespace maker
