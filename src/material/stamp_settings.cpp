#include "material/stamp_settings.hpp"

#include <algorithm>
#include <charconv>

#include "host/charset.hpp"
#include "host/ini_file.hpp"
#include "material/material_texts.hpp"
#include "settings/settings.hpp"

namespace material {

namespace {

Text read(HostServices& host, std::string_view key)
{
    return host.ini_read(SettingsPath(host), gbk(kStampSection), gbk(key));
}

} // namespace

StampSettings load_stamp_settings(HostServices& host)
{
    StampSettings settings;
    settings.line = read(host, kStampLineKey);
    settings.address = read(host, kStampAddressKey);
    const Text corner = read(host, kStampCornerKey);
    for (std::size_t i = 0; i < kCornerNames.size(); ++i)
        if (corner == gbk(kCornerNames[i]))
            settings.corner = static_cast<Corner>(i);
    const Text percent = read(host, kStampPercentKey);
    int value = 0;
    const auto [end, error] =
        std::from_chars(percent.data(), percent.data() + percent.size(), value);
    if (error == std::errc() && end == percent.data() + percent.size())
        settings.percent = std::clamp(value, kLeastStampPercent, kMostStampPercent);
    return settings;
}

void save_stamp_settings(HostServices& host, const StampSettings& settings,
                         const std::function<void(bool written)>& done)
{
    const Text section = gbk(kStampSection);
    const std::vector<IniEntry> entries{
        {section, gbk(kStampLineKey), settings.line},
        {section, gbk(kStampAddressKey), settings.address},
        {section, gbk(kStampCornerKey),
         gbk(kCornerNames[static_cast<std::size_t>(settings.corner)])},
        {section, gbk(kStampPercentKey), std::to_string(settings.percent)},
    };
    // In order with the other settings saves, off the window's thread.
    host.ini_write_in_order(SettingsPath(host), entries, done);
}

} // namespace material
