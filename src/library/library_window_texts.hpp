#pragma once
// What the library window, the reply editor and the reply buttons' menu say,
// as UTF-8 (GBK where a text goes through the host's message box).
#include <string_view>

namespace library {

// The reply buttons' menu and the sales page's menu.
inline constexpr std::string_view kEditReplyAction = "编辑话术…";
inline constexpr std::string_view kOpenLibraryAction = "话术库… (Ctrl+K)";
inline constexpr std::string_view kOpenLibraryKey = "Ctrl+K";
inline constexpr std::string_view kOpenLibraryFromButton = "话术库…";

// The reply editor.
inline constexpr std::string_view kEditReplyCaption = "编辑话术";
inline constexpr std::string_view kNewReplyCaption = "新建话术";
inline constexpr std::string_view kTitleLabel = "标题：";
inline constexpr std::string_view kTextLabel = "话术：";
inline constexpr std::string_view kShownTextLabel = "显示的内容：";
inline constexpr std::string_view kCopiedTextLabel = "复制的内容：";
inline constexpr std::string_view kSaveButton = "保存";
inline constexpr std::string_view kRestoreButton = "恢复默认";
inline constexpr std::string_view kCancelButton = "取消";
inline constexpr std::string_view kInsertPlaceholderButton = "插入占位符";

// The library window.
inline constexpr std::string_view kLibraryCaption = "话术库";
inline constexpr std::string_view kAllGroups = "全部话术";
inline constexpr std::string_view kSearchHint = "输入文字或拼音首字母查找，回车使用";
inline constexpr std::string_view kCloseAfterUse = "使用后关闭话术库";
inline constexpr std::string_view kUseButton = "使用";
inline constexpr std::string_view kAddButton = "新建话术…";
inline constexpr std::string_view kEditButton = "编辑…";
inline constexpr std::string_view kDeleteButton = "删除";
inline constexpr std::string_view kUndoDeleteButton = "撤销删除 (Ctrl+Z)";
inline constexpr std::string_view kUpButton = "上移";
inline constexpr std::string_view kDownButton = "下移";
inline constexpr std::string_view kMoveButton = "移到分组…";
inline constexpr std::string_view kShowHiddenButton = "找回隐藏的内置话术";
inline constexpr std::string_view kAddGroupButton = "新建分组…";
inline constexpr std::string_view kRenameGroupButton = "重命名分组…";
inline constexpr std::string_view kDeleteGroupButton = "删除分组";
inline constexpr std::string_view kExportButton = "导出话术…";
inline constexpr std::string_view kImportButton = "导入话术…";
// Copies the chosen replies of a team's group into the seller's own groups.
inline constexpr std::string_view kCopyToOwnButton = "复制到我的话术";
inline constexpr std::string_view kGroupNamePrompt = "分组名称：";
inline constexpr std::string_view kMoveToPrompt = "移到分组：";
inline constexpr std::string_view kPackFilter = "话术包 (*.ini);;所有文件 (*)";
inline constexpr std::string_view kPackDefaultName = "话术包.ini";
// While a large library or pack is read or imported.
inline constexpr std::string_view kLoadingLine = "正在读取话术库，请稍候……";
inline constexpr std::string_view kImportReadingLine = "正在读取话术包……";
inline constexpr std::string_view kImportSavingLine = "正在导入并保存话术……";
inline constexpr std::string_view kImportCancellingLine = "正在取消导入……";

// Notes in the library window's status line after a change, no box:
// "已复制", "已保存", "已导出 N 条", "已导入 N 条", "已复制到我的话术 N 条".
inline constexpr std::string_view kCopiedNote = "已复制";
inline constexpr std::string_view kSavedNote = "已保存";
inline constexpr std::string_view kExportedNote = "已导出 ";
inline constexpr std::string_view kImportedNote = "已导入 ";
inline constexpr std::string_view kCopiedToOwnNote = "已复制到我的话术 ";
inline constexpr std::string_view kRepliesNoteEnd = " 条";

// Questions and messages (GBK through the host's message box).
inline constexpr std::string_view kDeleteGroupQuestion = "删除这个分组和其中的全部话术吗？";
inline constexpr std::string_view kNotSavedMessage =
    "话术库文件无法写入（或无法读取），这次修改没有保存。";
inline constexpr std::string_view kExportFailedMessage = "无法写入这个文件，话术没有导出。";
inline constexpr std::string_view kImportNothingMessage =
    "这个话术包中的话术，话术库里都已经有了。";
// "将新增 N 条话术（M 个新分组），替换 K 条话术。要导入吗？"
inline constexpr std::string_view kImportPlanAdds = "将新增 ";
inline constexpr std::string_view kImportPlanNewGroups = " 条话术（新分组 ";
inline constexpr std::string_view kImportPlanReplaces = " 个），替换 ";
inline constexpr std::string_view kImportPlanQuestion = " 条话术。要导入吗？";
// "其中 E 条是你修改过的话术，也替换吗？"
inline constexpr std::string_view kImportEditedBefore = "其中 ";
inline constexpr std::string_view kImportEditedAfter = " 条是你修改过的话术，也替换吗？";

// 配置.ini: whether the library closes after a reply is used, and the folder
// a pack was last exported to or imported from (where the next file dialog
// opens).
inline constexpr std::string_view kLibrarySettingsSection = "话术库";
inline constexpr std::string_view kCloseAfterUseKey = "使用后关闭";
inline constexpr std::string_view kPackFolderKey = "话术包文件夹";

} // namespace library
