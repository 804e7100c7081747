#include "settings/settings.hpp"

#include <memory>
#include <utility>
#include <vector>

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

namespace {

using KeyName = std::pair<Text, Text>;

KeyName name_of(const SettingKey& setting)
{
    return {gbk(setting.section), gbk(setting.key)};
}

// A file too large to be read is never written over; the seller learns it
// once, when the program first meets it, and not at every save after.
bool unreadable(HostServices& host, const Text& path)
{
    if (!larger_than_stored_bound(path))
        return false;
    SettingsMemory& memory = host.settings_memory();
    if (!memory.told_unreadable) {
        memory.told_unreadable = true;
        host.message_box(gbk(settings::kTooLargeBefore) + from_desktop(path), MessageButtons::Ok,
                         gbk(settings::kTooLargeCaption));
    }
    return true;
}

} // namespace

void load_settings(HostServices& host)
{
    SettingsMemory& memory = host.settings_memory();
    for (const SettingKey& setting : kSettingKeys) {
        const Text value = read_setting(host, setting);
        host.set_content(setting.box, value);
        memory.seen[name_of(setting)] = value;
    }
    unreadable(host, SettingsPath(host));
}

bool save_settings(HostServices& host, SettingGroup group)
{
    const Text path = SettingsPath(host);
    if (unreadable(host, path))
        return false;
    // The user's folder is made when the first setting goes into it.
    make_folders(folder_of(path));

    // A key whose box still holds what this copy read or wrote is written
    // only when the file lacks it, so that what another copy of the program
    // saved meanwhile stays (and a long value the box holds only the start
    // of stays whole).
    SettingsMemory& memory = host.settings_memory();
    std::vector<IniEntry> entries;
    std::vector<KeyName> names;
    for (const SettingKey& setting : kSettingKeys) {
        if (setting.group != group)
            continue;
        const Text value = host.get_content(setting.box);
        KeyName name = name_of(setting);
        const auto seen = memory.seen.find(name);
        const bool unchanged = seen != memory.seen.end() && seen->second == value;
        entries.push_back({name.first, name.second,
                           setting.multiline ? encode_multiline_value(value) : value, unchanged});
        memory.seen[name] = value;
        names.push_back(std::move(name));
    }

    const auto failed = std::make_shared<bool>(false);
    host.ini_write_in_order(path, entries, [&host, path, names, failed](bool written) {
        if (written)
            return;
        *failed = true;
        // Unsaved: the next save writes these keys again.
        for (const KeyName& name : names)
            host.settings_memory().seen.erase(name);
        host.message_box(join_texts({gbk(settings::kNotSavedBefore), from_desktop(path),
                                     gbk(settings::kNotSavedAfter)}),
                         MessageButtons::Ok, gbk(settings::kNotSavedCaption));
    });
    return !*failed;
}
