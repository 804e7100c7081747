#pragma once
// What the material library window says, as UTF-8.
#include <string_view>

namespace material {

inline constexpr std::string_view kMaterialCaption = "素材库";
inline constexpr std::string_view kMaterialSearchHint = "输入文字或拼音首字母查找";
inline constexpr std::string_view kDropHint =
    "把图片拖到窗口里新建素材；把一条素材或一张图片拖到聊天窗口或文件夹发送。";

// The buttons that make posts.
inline constexpr std::string_view kNewFromClipboardButton = "新建素材";
inline constexpr std::string_view kNewFromFilesButton = "从图片新建…";
inline constexpr std::string_view kChooseFilesCaption = "选择图片（最多九张）";
inline constexpr std::string_view kPictureFilesFilter = "图片 (*.jpg *.jpeg *.png *.webp *.gif)";

// Posts with their pictures to and from a file for another seller or
// computer: the posts chosen (more than one), else all the list shows.
inline constexpr std::string_view kExportPackButton = "导出素材…";
inline constexpr std::string_view kImportPackButton = "导入素材…";
inline constexpr std::string_view kPackFilesFilter = "素材包 (*.scb);;所有文件 (*)";
inline constexpr std::string_view kPackSuffix = "scb";
inline constexpr std::string_view kPackDefaultName = "素材包.scb";
inline constexpr std::string_view kNothingToExport = "列表里没有素材可以导出。";
inline constexpr std::string_view kPackExportedBefore = "已导出 ";
inline constexpr std::string_view kPackExportedAfter = " 条素材到 ";
inline constexpr std::string_view kPackNotExported =
    "素材包没有保存（文件夹不能写入、磁盘已满，或有图片无法读取）。";
inline constexpr std::string_view kPackImportedBefore = "已导入 ";
inline constexpr std::string_view kPackImportedAfter = " 条素材。";
inline constexpr std::string_view kPackAllHeld = "素材包里的素材都已经在素材库里了，没有重复导入。";

// The buttons of the chosen post.
inline constexpr std::string_view kCopyTextButton = "复制文字";
inline constexpr std::string_view kRewriteCheck = "用我的日志配置改写";
inline constexpr std::string_view kCopyPictureButton = "复制图片";
inline constexpr std::string_view kSaveAllButton = "全部保存到文件夹…";
inline constexpr std::string_view kDeletePostButton = "删除素材";
inline constexpr std::string_view kStampButton = "加水印…";
inline constexpr std::string_view kChooseFolderCaption = "把图片保存到文件夹";

// What the window's status line and boxes say.
inline constexpr std::string_view kNothingToPost =
    "剪贴板里没有图片或文字。先复制一张图片或一段文字（或选中图片文件复制），再点“新建素材”。";
inline constexpr std::string_view kPostAdded = "已新建素材。";
// "已删除素材“新品到货…”。", "已恢复素材“…”。": the post's first words, or
// kPicturesOnlyPost for a post without text.
inline constexpr std::string_view kPostDeletedBefore = "已删除素材“";
inline constexpr std::string_view kPostRestoredBefore = "已恢复素材“";
inline constexpr std::string_view kPostNamedAfter = "”。";
inline constexpr std::string_view kPicturesOnlyPost = "只有图片的素材";
// Beside the status line while a deleted post can be put back.
inline constexpr std::string_view kUndoDeleteButton = "撤销 (Ctrl+Z)";
inline constexpr std::string_view kPicturesMoved = "已调整图片顺序。";
inline constexpr std::string_view kTextCopied = "已复制文字。";
inline constexpr std::string_view kPictureCopied = "已复制图片，可以粘贴到聊天窗口。";
inline constexpr std::string_view kPicturesSavedBefore = "已保存图片 ";
inline constexpr std::string_view kPicturesSavedAfter = " 张到 ";
inline constexpr std::string_view kPicturesNotSaved =
    "有图片没有保存（文件夹不能写入或磁盘已满）：";
// A refused file: its name, this, then why.
inline constexpr std::string_view kRefusedFileSeparator = "：";
inline constexpr std::string_view kPictureUnreadable =
    "这张图片无法读取（文件可能已被删除或损坏）。";

// The dialog 加水印…: the stamp's fields, its preview and its uses.
inline constexpr std::string_view kStampCaption = "加水印";
inline constexpr std::string_view kStampLineLabel = "文字";
inline constexpr std::string_view kStampLineHint = "例如：微信 xm01";
inline constexpr std::string_view kStampAddressLabel = "二维码地址";
inline constexpr std::string_view kStampAddressHint = "例如你的微信名片或店铺的链接";
inline constexpr std::string_view kStampCornerLabel = "位置";
inline constexpr std::string_view kStampSizeLabel = "大小（%）";
inline constexpr std::string_view kStampPreviewHint =
    "预览。把它拖到聊天窗口或文件夹，得到加了水印的全部图片。";
inline constexpr std::string_view kCopyStampedButton = "复制图片";
inline constexpr std::string_view kSaveStampedButton = "保存到文件夹…";
inline constexpr std::string_view kCloseButton = "关闭";
inline constexpr std::string_view kStampNeedsContent =
    "请填写文字或二维码地址（至少一样），才能加水印。";
inline constexpr std::string_view kStampAddressTooLong =
    "二维码地址太长，做不成二维码，请换一个短一些的地址。";
inline constexpr std::string_view kStampedCopied = "已复制加了水印的图片，可以粘贴到聊天窗口。";
inline constexpr std::string_view kStampSaving = "正在加水印并保存……";
inline constexpr std::string_view kStampSettingsNotSaved =
    "水印设置没有保存到配置.ini（文件不能写入），下次打开需要重新填写。";

// The stored pictures' small copies, in a folder of the material folder.
inline constexpr std::string_view kThumbnailsFolderName = "缩略图";
// The copies that leave the program are named after the post and the
// picture's place in it: 素材12-3.jpg.
inline constexpr std::string_view kCopyNamePrefix = "素材";

} // namespace material
