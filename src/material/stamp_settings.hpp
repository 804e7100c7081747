#pragma once
// What the seller stamps on her pictures, kept in 配置.ini under [水印]:
// her WeChat id (the text line), the address of her QR code, the corner and
// the size. A value missing or not understood gives the default.
#include <functional>

#include "host/host_services.hpp"
#include "material/stamp_layout.hpp"

namespace material {

struct StampSettings {
    Text line;    // GBK; empty for no text
    Text address; // GBK; empty for no QR code
    Corner corner = Corner::BottomRight;
    int percent = 20; // within kLeastStampPercent..kMostStampPercent

    bool operator==(const StampSettings&) const = default;
};

StampSettings load_stamp_settings(HostServices& host);
// `done` tells later whether 配置.ini was written.
void save_stamp_settings(HostServices& host, const StampSettings& settings,
                         const std::function<void(bool written)>& done);

} // namespace material
