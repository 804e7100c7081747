#pragma once
// The settings file 配置.ini beside the program: its keys, the edit box each
// one fills, and the reads and writes between the two.
#include <array>
#include <string_view>

#include "host/host_services.hpp"
#include "window/control_names.hpp"

// The keys a writer saves together.
enum class SettingGroup {
    PromotionCode, // when the window closes
    Payment,       // "保存配置"
    Journal,       // "保存日志配置"
};

struct SettingKey {
    std::string_view section; // UTF-8 names; GBK in the file
    std::string_view key;
    ControlName box; // the edit box the key fills and is saved from
    SettingGroup group;
    bool multiline = false; // the box may hold line breaks
};

// The eleven keys in the order they are read at start.
inline constexpr std::array<SettingKey, 11> kSettingKeys{{
    {"配置", "优惠代码", control::优惠代码, SettingGroup::PromotionCode},
    {"配置", "邮箱", control::邮箱, SettingGroup::Payment},
    {"配置", "金额", control::金额, SettingGroup::Payment},
    {"配置", "说明", control::说明, SettingGroup::Payment},
    {"日志助手配置", "老数据1", control::老数据1, SettingGroup::Journal},
    {"日志助手配置", "老数据2", control::老数据2, SettingGroup::Journal},
    {"日志助手配置", "老数据3", control::老数据3, SettingGroup::Journal},
    {"日志助手配置", "新数据1", control::新数据1, SettingGroup::Journal},
    {"日志助手配置", "新数据2", control::新数据2, SettingGroup::Journal},
    {"日志助手配置", "新数据3", control::新数据3, SettingGroup::Journal},
    {"日志助手配置", "日志版权信息", control::我的版权, SettingGroup::Journal, true},
}};

// The settings file in file-system bytes, built afresh for every read and
// write: beside the program, or in the user's folder when the program's
// folder cannot be written (see settings_location.hpp).
Text SettingsPath(HostServices& host);

// The stored value of the key (empty when missing).
Text read_setting(HostServices& host, const SettingKey& setting);

// Fills every key's box from the file, in order. A file too large to read
// is named once in a box, as left as it is.
void load_settings(HostServices& host);
// Writes the keys of the group from their boxes' contents, in order, as one
// update of the file after every save asked for before (in the background in
// the running program). Only the keys changed in this copy of the program
// since it read or saved them replace what the file holds; the others are
// added only when missing. When the update fails, tells the user once which
// file could not be written and that the settings were not saved. Nothing is
// written to a file too large to read. False when the save is known to have
// failed on return (a save in the background tells its own failure later).
bool save_settings(HostServices& host, SettingGroup group);

// A footer with line breaks does not fit on one line of the file. It is
// stored as "\=" and the text with "\" "CR" "LF" and a final blank escaped;
// any other value is stored as it is, as older files hold it.
Text encode_multiline_value(const Text& value);
Text decode_multiline_value(const Text& stored);
