#pragma once
// The team pack's own names and texts, as UTF-8 (GBK where they are used): the
// lines a team pack carries beside an ordinary pack's, the signing key's file,
// and what the seller is told when a team pack or the key cannot be used.
#include <array>
#include <string_view>

namespace team {

// Comment lines, so that a program that knows no team packs reads one as an
// ordinary pack. Each is followed by its value up to the line's end.
inline constexpr std::string_view kTeamLine = "; 团队=";
inline constexpr std::string_view kVersionLine = "; 版本=";
inline constexpr std::string_view kKeyLine = "; 公钥=";
inline constexpr std::string_view kSignatureLine = "; 签名=";

// What may stand between the digits of a fingerprint typed back.
inline constexpr std::array<std::string_view, 4> kFingerprintSeparators{" ", "-", "　", "－"};

// In the user's own settings folder, also for a copy that keeps its settings
// beside the program: the key stays with the person, not with a folder that is
// handed around.
inline constexpr std::string_view kSigningKeyFileName = "团队签名密钥";

// The start of the name a WebDAV password is kept under, in the keyring or,
// where none runs, as a file beside the signing key.
inline constexpr std::string_view kWebDavPasswordName = "团队密码-";

// What the upline is told when the pack could not be put on the WebDAV folder.
// Nothing on the server changed in any of these.
inline constexpr std::string_view kUploadNoAnswerMessage =
    "WebDAV 服务器没有回应（地址不对或网络不通），没有发布。";
inline constexpr std::string_view kUploadRefusedMessage =
    "WebDAV 用户名或应用密码不对，服务器拒绝了（401），没有发布。";
inline constexpr std::string_view kUploadForbiddenMessage =
    "这个 WebDAV 用户不能写入这个文件夹（403），没有发布。";
inline constexpr std::string_view kUploadNoFolderMessage =
    "WebDAV 文件夹不存在，也无法新建（404），请检查地址，没有发布。";
inline constexpr std::string_view kUploadServerErrorStart = "WebDAV 服务器出错（";
inline constexpr std::string_view kUploadServerErrorEnd = "），没有发布，请稍后再试。";
inline constexpr std::string_view kUploadOtherSchemeMessage =
    "WebDAV 地址被转到了另一种协议（http 与 https 之间），为安全起见没有发布，请填写新地址。";
inline constexpr std::string_view kUploadMovedMessage =
    "WebDAV 地址已转到别处，没有发布，请检查地址。";
inline constexpr std::string_view kUploadOtherStatusStart = "WebDAV 服务器没有接受团队话术包（";
inline constexpr std::string_view kUploadOtherStatusEnd = "），没有发布。";

inline constexpr std::string_view kNotTeamPackMessage =
    "下载到的不是团队话术包（可能是网页或登录页），团队话术没有更新。";
inline constexpr std::string_view kTooLargeMessage = "团队话术包太大，没有读取，团队话术没有更新。";
inline constexpr std::string_view kBadSignatureMessage =
    "团队话术包的签名不对（内容被改动过），团队话术没有更新。";
inline constexpr std::string_view kOtherKeyMessage =
    "团队话术包换了签名密钥，不是原来上线签的，团队话术没有更新。";
inline constexpr std::string_view kFingerprintMismatchMessage =
    "团队话术包的密钥指纹与上线给的指纹不符，没有订阅。";
inline constexpr std::string_view kReplayedMessage =
    "下载到的团队话术包比已有的版本旧，团队话术没有更新。";

inline constexpr std::string_view kKeyFileOpenMessage =
    "团队签名密钥文件别人也能读取，为安全起见没有使用它。";
inline constexpr std::string_view kKeyFileSizeMessage =
    "团队签名密钥文件已损坏（大小不对），没有使用它。";
inline constexpr std::string_view kKeyFileDamagedMessage =
    "团队签名密钥文件已损坏（内容不对），没有使用它。";
inline constexpr std::string_view kKeyFileUnreadableMessage =
    "团队签名密钥文件无法读取，没有使用它。";
inline constexpr std::string_view kKeyringFailedMessage =
    "无法从桌面的密钥环取出团队签名密钥（密钥环没有解锁或没有回应），没有发布。";
inline constexpr std::string_view kKeyFileUnwritableMessage =
    "团队签名密钥无法保存到设置文件夹，没有发布。";

} // namespace team
