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

// 配置.ini [团队发布]: what was published last, and with which key.
inline constexpr std::string_view kPublishSection = "团队发布";
inline constexpr std::string_view kPublishTeamKey = "团队名称";
inline constexpr std::string_view kPublishAddressKey = "WebDAV地址";
inline constexpr std::string_view kPublishUserKey = "WebDAV用户";
inline constexpr std::string_view kPublishVersionKey = "版本";
inline constexpr std::string_view kPublishFingerprintKey = "密钥指纹";

// The pack's name in the WebDAV folder: plain letters, so that its address
// needs no escaping wherever it is handed on.
inline constexpr std::string_view kTeamPackFileName = "team-replies.ini";
// The start of the pack's passing file name while the helper uploads it.
inline constexpr std::string_view kPackUploadFileStart = "toolbox-team-pack-";

// The publish dialog (发布到团队…).
inline constexpr std::string_view kPublishButton = "发布到团队…";
inline constexpr std::string_view kPublishCaption = "发布到团队";
inline constexpr std::string_view kPublishGroupsLabel = "发布这些分组：";
inline constexpr std::string_view kPublishTeamLabel = "团队名称：";
inline constexpr std::string_view kPublishToWebDav = "发布到 WebDAV 文件夹（坚果云、Nextcloud 等）";
inline constexpr std::string_view kPublishToFile = "只写出话术包文件（自己放到任何网站上）";
inline constexpr std::string_view kPublishAddressLabel = "文件夹地址：";
inline constexpr std::string_view kPublishUserLabel = "用户名：";
inline constexpr std::string_view kPublishPasswordLabel = "应用密码：";
inline constexpr std::string_view kPublishPasswordHint = "不填则用上次保存在密钥环里的密码";
inline constexpr std::string_view kPublishGoButton = "发布";
inline constexpr std::string_view kPublishingLine = "正在发布团队话术……";
inline constexpr std::string_view kPackFileDefaultName = "团队话术包.ini";

// What the upline is told of a publish (GBK).
inline constexpr std::string_view kPublishedStart = "已发布团队话术包，版本 ";
inline constexpr std::string_view kPublishedAddress = "。团队成员订阅这个地址：";
inline constexpr std::string_view kWrittenStart = "已写出团队话术包，版本 ";
inline constexpr std::string_view kWrittenEnd =
    "。把这个文件放到网站上，再把它的地址和下面的密钥指纹发给团队。";
inline constexpr std::string_view kFingerprintShown = "密钥指纹（发给团队核对）：";
inline constexpr std::string_view kPasswordNotKeptMessage =
    "应用密码没能保存，下次发布请再填一次。";
inline constexpr std::string_view kTeamNameMissingMessage =
    "请填写团队名称（一行，不超过 60 个字节，约 30 个汉字）。";
inline constexpr std::string_view kNoGroupsMessage = "请至少选择一个要发布的分组。";
inline constexpr std::string_view kAddressMissingMessage =
    "请填写 WebDAV 文件夹地址（以 http:// 或 https:// 开头）和用户名。";
inline constexpr std::string_view kPackFileMissingMessage = "请选择要写出的话术包文件。";
inline constexpr std::string_view kPackFileUnwritableMessage = "无法写入团队话术包文件，没有发布。";
inline constexpr std::string_view kKeyLostMessage =
    "找不到上次发布用的团队签名密钥，没有发布：换了密钥的话术包，团队成员都会拒收。";
inline constexpr std::string_view kKeyChangedMessage =
    "团队签名密钥与上次发布时的不同，没有发布：团队成员只接受原来的密钥。";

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

// 配置.ini [团队订阅]: how many teams, then each team's keys followed by its
// number (1, 2, ...).
inline constexpr std::string_view kSubscriptionSection = "团队订阅";
inline constexpr std::string_view kSubscriptionCountKey = "数量";
inline constexpr std::string_view kSubscriptionAddressKey = "地址";
inline constexpr std::string_view kSubscriptionUserKey = "用户";
inline constexpr std::string_view kSubscriptionFingerprintKey = "指纹";
inline constexpr std::string_view kSubscriptionKeyKey = "公钥";
inline constexpr std::string_view kSubscriptionTeamKey = "团队";
inline constexpr std::string_view kSubscriptionVersionKey = "版本";
inline constexpr std::string_view kSubscriptionEtagKey = "ETag";
inline constexpr std::string_view kSubscriptionLastModifiedKey = "修改时间";
inline constexpr std::string_view kSubscriptionCurrentSinceKey = "最新于";
inline constexpr std::string_view kSubscriptionProblemKey = "问题";
inline constexpr std::string_view kSubscriptionFailingSinceKey = "问题起";
inline constexpr std::string_view kSubscriptionFailuresKey = "失败次数";

// The last good pack of a team, beside 话术.ini: this start, the fingerprint's
// digits, this end.
inline constexpr std::string_view kSubscribedPackFileStart = "团队话术-";
inline constexpr std::string_view kSubscribedPackFileEnd = ".ini";

// What an agent is told of a team pack's fetch (GBK), one line each.
inline constexpr std::string_view kSubscribeAddressMessage =
    "请填写团队话术包的地址（以 http:// 或 https:// 开头）。";
inline constexpr std::string_view kSubscribeFingerprintMessage =
    "请填写上线给的密钥指纹（20 位数字）。";
inline constexpr std::string_view kSubscribeTakenMessage = "已经订阅了这个地址。";
inline constexpr std::string_view kSubscribePasswordNotKept =
    "（密码没能保存，下次更新会失败，请重新订阅。）";
inline constexpr std::string_view kTeamPackDamagedMessage =
    "下载到的团队话术包不完整或已损坏，团队话术保持原样。";
inline constexpr std::string_view kFetchNoAnswerMessage =
    "团队话术服务器没有回应（地址不对或网络不通），团队话术没有更新。";
inline constexpr std::string_view kFetchTooSlowMessage =
    "团队话术服务器太慢，没有等它，团队话术没有更新。";
inline constexpr std::string_view kFetchBrokenOffMessage =
    "下载团队话术包时连接中断了，团队话术没有更新。";
inline constexpr std::string_view kFetchOtherSchemeMessage =
    "团队话术地址被转到了另一种协议（http 与 https 之间），为安全起见没有更新。";
inline constexpr std::string_view kFetchLoginMessage =
    "团队话术地址的用户名或密码不对（401），团队话术没有更新。";
inline constexpr std::string_view kFetchForbiddenMessage =
    "这个用户不能读取团队话术地址（403），团队话术没有更新。";
inline constexpr std::string_view kFetchMissingMessage =
    "团队话术地址上没有话术包（404），请向上线核对地址，团队话术没有更新。";
inline constexpr std::string_view kFetchStatusStart = "团队话术服务器回答了 ";
inline constexpr std::string_view kFetchStatusEnd = "，团队话术没有更新，稍后会再试。";
inline constexpr std::string_view kPackNotKeptMessage =
    "团队话术包无法保存到设置文件夹，团队话术没有更新。";
inline constexpr std::string_view kNotCurrentSinceStart = "（自 ";
inline constexpr std::string_view kNotCurrentSinceEnd = " 起团队话术不是最新的）";
inline constexpr std::string_view kTeamNameStart = "团队「";
inline constexpr std::string_view kTeamNameEnd = "」";
inline constexpr std::string_view kUpdatedStart = "话术已更新到版本 ";
inline constexpr std::string_view kAddedLabel = "：新增 ";
inline constexpr std::string_view kChangedLabel = " · 修改 ";
inline constexpr std::string_view kRemovedLabel = " · 删除 ";
inline constexpr std::string_view kCurrentStart = "话术已是最新（版本 ";
inline constexpr std::string_view kCurrentEnd = "）";
inline constexpr std::string_view kUnsubscribedStart = "已取消订阅";
inline constexpr std::string_view kUnsubscribedEnd = "，它的团队话术和密码已删除。";

// The subscribe dialog (订阅团队话术…): the form, the list of the teams
// subscribed and what each row says of its team.
inline constexpr std::string_view kSubscribeButton = "订阅团队话术…";
inline constexpr std::string_view kSubscribeCaption = "订阅团队话术";
inline constexpr std::string_view kSubscribedTeamsLabel = "已订阅的团队：";
inline constexpr std::string_view kRefreshNowButton = "立即更新";
inline constexpr std::string_view kUnsubscribeButton = "取消订阅";
inline constexpr std::string_view kSubscribeAddressLabel = "团队话术包地址：";
inline constexpr std::string_view kSubscribeUserLabel = "用户名：";
inline constexpr std::string_view kSubscribePasswordLabel = "密码：";
inline constexpr std::string_view kSubscribeLoginHint = "地址不需要登录时不填";
inline constexpr std::string_view kSubscribeFingerprintLabel = "上线的密钥指纹：";
inline constexpr std::string_view kSubscribeGoButton = "订阅";
inline constexpr std::string_view kSubscribingLine = "正在下载团队话术包……";
inline constexpr std::string_view kRefreshingLine = "正在更新团队话术……";
inline constexpr std::string_view kRowVersion = " · 版本 ";
inline constexpr std::string_view kRowSeparator = " · ";

// A team pack's posts: each line of them in the posts file's format behind
// this start, a comment to every pack reader, and so signed with the rest.
inline constexpr std::string_view kPostLineStart = "; 素材|";
// The folder beside the pack that holds the posts' pictures, each under its
// store name; escaped once here, as an address carries it.
inline constexpr std::string_view kPicturesFolderAddress = "%E5%9B%BE%E7%89%87/";
// 配置.ini [团队发布]: the pictures the WebDAV folder holds already.
inline constexpr std::string_view kPublishPicturesKey = "已上传图片";
inline constexpr std::string_view kPublishPostsCheck = "同时发布我的素材库（文字和图片）";
inline constexpr std::string_view kPostsNeedWebDavMessage =
    "素材的图片只能发布到 WebDAV 文件夹，没有发布。";
// What the upline is told when pictures of the posts did not go up.
inline constexpr std::string_view kPicturesNotSentStart = "有 ";
inline constexpr std::string_view kPicturesNotSentEnd = " 张素材图片没有上传，下次发布时再传。";
// What the agent is told when a team's pictures did not all come.
inline constexpr std::string_view kPicturesMissingStart = "；素材图片还缺 ";
inline constexpr std::string_view kPicturesMissingEnd = " 张，下次更新时再取";

} // namespace team
