#pragma once
// Every place and contact owned by the program's maker, in one file. The
// maker's real hosts are not known here; they stand under the reserved
// ".example" domain so that nothing leaves for a real host by accident.
// Texts are UTF-8 here and converted to GBK where they are used.
#include <string_view>

namespace maker {

inline constexpr std::string_view kWebSiteHost = "www.talvano.example";
// The program's id, the maker's host reversed: the name of its desktop entry
// and icon (by which a desktop matches the window to them) and of its folder
// in the user's configuration folder.
inline constexpr std::string_view kProgramId = "example.talvano.toolbox";
inline constexpr std::string_view kWebSite = "http://www.talvano.example/";
inline constexpr std::string_view kNewsPage = "http://www.talvano.example/news/";
inline constexpr std::string_view kQqNumber = "80000001";
inline constexpr std::string_view kEmail = "pay@talvano.example";
// The programme contact who unlocks affiliate accounts.
inline constexpr std::string_view kContactQqNumber = "80000002";

// The release page: its title carries the latest version; fetched at every start.
inline constexpr std::string_view kReleasePage = "http://pan.talvano.example/s/release";

// Course downloads and their access codes.
inline constexpr std::string_view kOfficialJuniorCourse = "http://pan.talvano.example/s/junior-official";
inline constexpr std::string_view kTalvanoJuniorCourse = "http://pan.talvano.example/s/junior-talvano";
inline constexpr std::string_view kVideoCourseShare = "http://pan.talvano.example/s/video-lite";
inline constexpr std::string_view kVideoCourseCode = "v7k2";
inline constexpr std::string_view kExerciseShare = "http://pan.talvano.example/s/slim-exercise";
inline constexpr std::string_view kExerciseCode = "m4q9";
inline constexpr std::string_view kWeChatDesktopShare = "http://pan.talvano.example/s/wechat-desktop";

// The programme's QQ groups (invitation pages) and the team's forum.
inline constexpr std::string_view kJuniorGroupInvite = "http://qun.talvano.example/join/junior";
inline constexpr std::string_view kIntermediateGroupInvite = "http://qun.talvano.example/join/intermediate";
inline constexpr std::string_view kVipGroupInvite = "http://qun.talvano.example/join/vip";
inline constexpr std::string_view kForumHost = "bbs.talvano.example";

// Articles, tutorial video and downloads published by the maker or the programme.
inline constexpr std::string_view kAffiliateSignUp = "http://union.talvano.example/";
inline constexpr std::string_view kBackOfficeArticle = "http://www.talvano.example/articles/back-office";
inline constexpr std::string_view kWeChatAccountArticle = "http://www.talvano.example/articles/wechat-account";
inline constexpr std::string_view kMomentsArticle = "http://www.talvano.example/articles/moments";
inline constexpr std::string_view kDovevDownload = "http://www.talvano.example/download/dovev";
inline constexpr std::string_view kTutorialVideo = "http://video.talvano.example/toolbox-tutorial.mp4";

// The programme's product shops. A seller's own shop is the shop's domain with
// the seller's promotion code as the first label of the host name, so each
// shop is kept as the suffix that follows the code: "." + domain + "/".
inline constexpr std::string_view kSlimmingShopSuffix = ".slim-shop.example/";
inline constexpr std::string_view kAcneShopSuffix = ".vad-shop.example/";
inline constexpr std::string_view kBreastCareShopSuffix = ".zid-shop.example/";

}  // namespace maker
