#pragma once
// The settings file 配置.ini beside the program: its keys, the edit box each
// one fills, and the reads and writes between the two.
#include <array>
#include <span>
#include <string_view>

#include "host/host_services.hpp"

struct SettingKey {
    std::string_view section;  // UTF-8 names; GBK in the file
    std::string_view key;
    ControlName box;           // the edit box the key fills and is saved from
    bool multiline = false;    // the box may hold line breaks
};

// The eleven keys in the order they are read at start.
inline constexpr std::array<SettingKey, 11> kSettingKeys{{
    {"配置", "优惠代码", "优惠代码"},
    {"配置", "邮箱", "邮箱"},
    {"配置", "金额", "金额"},
    {"配置", "说明", "说明"},
    {"日志助手配置", "老数据1", "老数据1"},
    {"日志助手配置", "老数据2", "老数据2"},
    {"日志助手配置", "老数据3", "老数据3"},
    {"日志助手配置", "新数据1", "新数据1"},
    {"日志助手配置", "新数据2", "新数据2"},
    {"日志助手配置", "新数据3", "新数据3"},
    {"日志助手配置", "日志版权信息", "我的版权", true},
}};

// Written when the window closes.
inline constexpr std::span<const SettingKey> kPromotionCodeSetting{kSettingKeys.data(), 1};
// Written by "保存配置": 邮箱, 金额, 说明.
inline constexpr std::span<const SettingKey> kPaymentSettings{kSettingKeys.data() + 1, 3};
// Written by "保存日志配置": the six phrases and the footer.
inline constexpr std::span<const SettingKey> kJournalSettings{kSettingKeys.data() + 4, 7};

// The settings file in file-system bytes, built afresh for every read and
// write: beside the program, or in the user's folder when the program's
// folder cannot be written (see settings_location.hpp).
Text SettingsPath(HostServices& host);

// The stored value of the key (empty when missing).
Text read_setting(HostServices& host, const SettingKey& setting);
// Stores the value under the key; false when the file cannot be written.
bool write_setting(HostServices& host, const SettingKey& setting, const Text& value);

// Fills each key's box from the file, in order.
void load_settings(HostServices& host, std::span<const SettingKey> settings);
// Writes each key from its box's content, in order, one update of the file each.
// When any write fails, tells the user once which file could not be written
// and that the settings were not saved, and returns false.
bool save_settings(HostServices& host, std::span<const SettingKey> settings);

// A footer with line breaks does not fit on one line of the file. It is
// stored as "\=" and the text with "\" "CR" "LF" and a final blank escaped;
// any other value is stored as it is, as older files hold it.
Text encode_multiline_value(const Text& value);
Text decode_multiline_value(const Text& stored);
