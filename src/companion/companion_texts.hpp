#pragma once
// What the companion says on the terminal and the names of its files, as
// UTF-8: the running instance's lock and socket, and the command line's words.
#include <string_view>

namespace companion {

inline constexpr std::string_view kPickOption = "--pick";
inline constexpr std::string_view kHiddenOption = "--hidden";
inline constexpr std::string_view kHelpOption = "--help";
inline constexpr std::string_view kShortHelpOption = "-h";
inline constexpr std::string_view kVersionOption = "--version";

// Printed by --help; the program's name goes before it.
inline constexpr std::string_view kUsageBefore = "用法：";
inline constexpr std::string_view kUsageAfter =
    " [--pick | --hidden | --help | --version]\n"
    "\n"
    "  （不带参数）  打开工具箱窗口；工具箱已经在运行时，把它的窗口调到最前面。\n"
    "  --pick        打开快捷话术选择框（工具箱没有运行时，先在后台启动它）。\n"
    "                可以在桌面的键盘快捷键设置里把这条命令绑定到一个按键上。\n"
    "  --hidden      在后台启动，只在托盘里显示图标（开机时启动用）。\n"
    "  --help        显示这段说明。\n"
    "  --version     显示版本号。\n";

// What is said on the standard error about words the program does not know:
// they change nothing.
inline constexpr std::string_view kIgnoredArgument = "忽略不认识的参数：";

// Said when another instance holds the session but does not answer.
inline constexpr std::string_view kNoAnswerMessage = "工具箱已经在运行，但没有回应；请稍后再试。";

// The picker: its rows, and what it says as it closes when nothing may type
// the reply into the chat for the program.
inline constexpr int kPickerRows = 8;
inline constexpr std::string_view kCopiedNote = "已复制，按 Ctrl+V 粘贴";

// 配置.ini: the picker's own section. The key is written as "Ctrl+Alt+K".
inline constexpr std::string_view kPickerSection = "话术选择框";
inline constexpr std::string_view kHotkeyKey = "快捷键";
inline constexpr std::string_view kDefaultHotkey = "Ctrl+Alt+K";
// Told when the key cannot be used: before + the key + after.
inline constexpr std::string_view kHotkeyTakenBefore = "快捷键 ";
inline constexpr std::string_view kHotkeyTakenAfter =
    " 已被别的程序占用，不能用来打开话术选择框。\n请在 配置.ini 的 [话术选择框] 里把"
    " 快捷键= 改成别的组合（例如 快捷键=Ctrl+Alt+J），然后重新启动工具箱。";
inline constexpr std::string_view kHotkeyUnknownAfter =
    " 无法识别，不能用来打开话术选择框。\n请在 配置.ini 的 [话术选择框] 里写成"
    " 快捷键=Ctrl+Alt+K 这样的组合（Ctrl、Alt 或 Super 加一个字母、数字或 F1 到 F12），"
    "然后重新启动工具箱。";
// What the desktop lists for the picker's key where it binds keys for
// programs (its GlobalShortcuts portal).
inline constexpr std::string_view kPortalShortcutDescription = "打开快捷话术选择框";

// Told once where the desktop bound another key for the picker than the one
// offered (this, then the desktop's words for the key), or none.
inline constexpr std::string_view kBoundKeyBefore = "桌面把打开话术选择框的快捷键设为 ";
inline constexpr std::string_view kBoundKeyNone =
    "桌面没有为话术选择框设定快捷键，可以在桌面的键盘快捷键设置里设定。";

// 配置.ini: the desktop's leave for the program to type the picked reply into
// the chat (its RemoteDesktop portal). The token lets a later start in
// without asking the seller again; it is no secret, but it is the desktop's,
// not a setting, so it has a section of its own.
inline constexpr std::string_view kPasteGrantSection = "粘贴授权";
inline constexpr std::string_view kRestoreTokenKey = "restore_token";

// The autostart entry's name and comment, as the desktop lists them among
// the programs started at log-in.
inline constexpr std::string_view kAutostartName = "Talvano微商工具箱";
inline constexpr std::string_view kAutostartComment = "在后台启动，托盘图标和快捷话术随时可用";

// The tray icon's menu.
inline constexpr std::string_view kTrayShowWindow = "显示窗口";
inline constexpr std::string_view kTrayLibrary = "话术库";
inline constexpr std::string_view kTrayMaterial = "素材库";
inline constexpr std::string_view kTrayStartWithSession = "开机时启动";
inline constexpr std::string_view kTrayStayOnClose = "关闭窗口时留在托盘";
inline constexpr std::string_view kTrayQuit = "退出";
// Said when the autostart entry could not be written or removed.
inline constexpr std::string_view kAutostartFailed = "无法更改开机时启动的设置：";

// 配置.ini: the tray's own section; 1 keeps the program in the tray when the
// window is closed, anything else (and no key) ends it as closing always has.
inline constexpr std::string_view kTraySection = "托盘";
inline constexpr std::string_view kStayOnCloseKey = "关闭窗口时留在托盘";

// In the user's runtime folder, one pair per display, so that each desktop
// session has its own instance.
inline constexpr std::string_view kLockSuffix = ".lock";
inline constexpr std::string_view kSocketSuffix = ".socket";

} // namespace companion
