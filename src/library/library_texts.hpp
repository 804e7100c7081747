#pragma once
// The reply library's own names and texts, as UTF-8 (GBK where they are used):
// its file, the keys in it, the placeholders a reply may hold, and what the
// seller is told when a reply pack cannot be read.
#include <array>
#include <string_view>

#include "host/host_services.hpp"
#include "window/control_names.hpp"

namespace library {

// Beside the settings file, in the same folder; UTF-8 on disk like 配置.ini.
inline constexpr std::string_view kLibraryFileName = "话术.ini";

// The frames of the sales page whose buttons make up the three built-in
// groups, in the order of the page; each group carries its frame's caption.
inline constexpr std::array<ControlName, 3> kBuiltinFrames{control::分组框4, control::分组框5,
                                                           control::分组框6};

// Keys of a group's section. A built-in reply is keyed by its button's name,
// with these suffixes for its further values; the seller's own replies are
// numbered (标题1, 内容1, 使用1, ...).
inline constexpr std::string_view kCopiedSuffix =
    ".复制"; // the clipboard text of a two-text button
inline constexpr std::string_view kHiddenSuffix = ".隐藏"; // "1": left out of the library's list
inline constexpr std::string_view kUsedSuffix = ".使用";   // when it was last used
// "1": its texts came from a reply pack and the seller has not edited them since.
inline constexpr std::string_view kImportedSuffix = ".导入";
inline constexpr std::string_view kTitleKey = "标题";
inline constexpr std::string_view kTextKey = "内容";
inline constexpr std::string_view kUsedKey = "使用";
inline constexpr std::string_view kImportedKey = "导入";
inline constexpr std::string_view kImportedValue = "1";
inline constexpr std::string_view kHiddenValue = "1";
// A group's replies in the seller's order, when it is not the first one.
inline constexpr std::string_view kOrderKey = "顺序";
inline constexpr char kOrderSeparator = ',';

// Replaced when a reply is copied.
inline constexpr std::string_view kPromotionCodePlaceholder = "{优惠代码}";
inline constexpr std::string_view kAlipayAccountPlaceholder = "{支付宝账户}";
inline constexpr std::string_view kAmountPlaceholder = "{金额}";
inline constexpr std::string_view kDatePlaceholder = "{日期}";
inline constexpr std::array<std::string_view, 4> kPlaceholders{
    kPromotionCodePlaceholder, kAlipayAccountPlaceholder, kAmountPlaceholder, kDatePlaceholder};
// The boxes the placeholders are filled from.
inline constexpr ControlName kPromotionCodeBox = control::优惠代码;
inline constexpr ControlName kAlipayAccountBox = control::邮箱;
inline constexpr ControlName kAmountBox = control::金额;

// A library file that cannot be read, cut around its path: it is left as it
// is, and changes are not saved over it.
inline constexpr std::string_view kLibraryUnreadableBefore = "话术库文件“";
inline constexpr std::string_view kLibraryUnreadableAfter =
    "”无法识别（不是话术库能读的文字），已保持原样，修改的话术不会保存到它里面。";

// Why a group name cannot be used.
inline constexpr std::string_view kGroupNameEmptyMessage = "分组名称不能为空。";
inline constexpr std::string_view kGroupNameTakenMessage = "已经有同名的分组了，请换一个名称。";

// The first and the last line of a pack: comments to any reader of the format,
// to the importer the sign that the pack is whole.
inline constexpr std::string_view kPackFirstLine = "; 话术包开始";
inline constexpr std::string_view kPackLastLine = "; 话术包结束";

// Why a reply pack imports nothing. The messages of a damaged and of a cut
// pack are cut around the line number.
inline constexpr std::string_view kPackUnreadableMessage =
    "无法读取这个话术包文件，没有导入任何话术。";
inline constexpr std::string_view kPackTooLargeMessage =
    "这个文件太大，不是话术包，没有导入任何话术。";
inline constexpr std::string_view kPackEmptyMessage = "这个话术包是空的，没有可以导入的话术。";
inline constexpr std::string_view kPackBinaryMessage =
    "这个文件不是话术包（含有无法识别的内容），没有导入任何话术。";
inline constexpr std::string_view kPackDamagedMessageBefore = "这个话术包已损坏（第";
inline constexpr std::string_view kPackDamagedMessageAfter = "行无法识别），没有导入任何话术。";
inline constexpr std::string_view kPackCutMessageBefore = "这个话术包不完整（在第";
inline constexpr std::string_view kPackCutMessageAfter = "行中断），没有导入任何话术。";

// A team's group is named after the team: "【春风团队】春风售后".
inline constexpr std::string_view kTeamGroupStart = "【";
inline constexpr std::string_view kTeamGroupEnd = "】";

} // namespace library
