#include "settings/settings.hpp"

#include "host/charset.hpp"
#include "host/file_access.hpp"
#include "host/ini_file.hpp"
#include "host/text_functions.hpp"
#include "settings/settings_location.hpp"
#include "settings/settings_texts.hpp"

namespace {

constexpr std::string_view kEscapedMark = "\\=";

} // namespace

Text SettingsPath(HostServices& host)
{
    return settings_file_path(host.program_directory());
}

Text encode_multiline_value(const Text& value)
{
    const bool needs_escape =
        value.find_first_of("\r\n") != Text::npos || value.starts_with(kEscapedMark);
    if (!needs_escape)
        return value;
    Text stored(kEscapedMark);
    for (std::size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        switch (c) {
        case '\\': stored += "\\\\"; break;
        case '\r': stored += "\\r"; break;
        case '\n': stored += "\\n"; break;
        case '\t': stored += "\\t"; break;
        // The reader trims blanks from the end of a value.
        case ' ': stored += (i + 1 == value.size()) ? "\\s" : " "; break;
        default: stored += c;
        }
    }
    return stored;
}

Text decode_multiline_value(const Text& stored)
{
    if (!stored.starts_with(kEscapedMark))
        return stored;
    Text value;
    for (std::size_t i = kEscapedMark.size(); i < stored.size(); ++i) {
        const char c = stored[i];
        if (c != '\\' || i + 1 == stored.size()) {
            value += c;
            continue;
        }
        const char next = stored[++i];
        switch (next) {
        case '\\': value += '\\'; break;
        case 'r': value += '\r'; break;
        case 'n': value += '\n'; break;
        case 't': value += '\t'; break;
        case 's': value += ' '; break;
        default: value += c; value += next;
        }
    }
    return value;
}

Text read_setting(HostServices& host, const SettingKey& setting)
{
    Text value = host.ini_read(SettingsPath(host), gbk(setting.section), gbk(setting.key));
    return setting.multiline ? decode_multiline_value(value) : value;
}

bool write_setting(HostServices& host, const SettingKey& setting, const Text& value)
{
    const Text path = SettingsPath(host);
    // The user's folder is made when the first setting goes into it.
    make_folders(folder_of(path));
    return host.ini_write(path, gbk(setting.section), gbk(setting.key),
                          setting.multiline ? encode_multiline_value(value) : value);
}

void load_settings(HostServices& host)
{
    for (const SettingKey& setting : kSettingKeys)
        host.set_content(setting.box, read_setting(host, setting));
}

bool save_settings(HostServices& host, SettingGroup group)
{
    bool saved = true;
    for (const SettingKey& setting : kSettingKeys) {
        if (setting.group != group)
            continue;
        const Text value = host.get_content(setting.box);
        // The reader gives only the start of a very long value; while the box
        // still holds that start as read, the file keeps the whole value.
        const Text stored =
            host.ini_read(SettingsPath(host), gbk(setting.section), gbk(setting.key));
        if (stored.size() + 1 >= kMaxIniValueBytes &&
            value == (setting.multiline ? decode_multiline_value(stored) : stored))
            continue;
        saved = write_setting(host, setting, value) && saved;
    }
    if (saved)
        return true;
    host.message_box(join_texts({gbk(settings::kNotSavedBefore), from_desktop(SettingsPath(host)),
                                 gbk(settings::kNotSavedAfter)}),
                     kButtonsOk, gbk(settings::kNotSavedCaption));
    return false;
}
