#include "material/stamp_layout.hpp"

#include <algorithm>

namespace material {

namespace {

int shorter_side(const StampRequest& request)
{
    return std::min(request.picture_width, request.picture_height);
}

int target_side(const StampRequest& request)
{
    const int percent = std::clamp(request.percent, kLeastStampPercent, kMostStampPercent);
    return std::max(1, shorter_side(request) * percent / 100);
}

bool at_left(Corner corner)
{
    return corner == Corner::TopLeft || corner == Corner::BottomLeft;
}

bool at_top(Corner corner)
{
    return corner == Corner::TopLeft || corner == Corner::TopRight;
}

} // namespace

int stamp_text_pixel_size(const StampRequest& request)
{
    constexpr int kLeastReadable = 10;
    return std::max(kLeastReadable, target_side(request) / 5);
}

StampLayout stamp_layout(const StampRequest& request, int text_width)
{
    StampLayout layout;
    const int margin = std::max(2, shorter_side(request) / 50);
    int qr_side = 0;
    if (request.qr_modules > 0) {
        layout.qr_scale = std::max(1, target_side(request) / request.qr_modules);
        qr_side = layout.qr_scale * request.qr_modules;
    }
    int text_height = 0;
    int gap = 0;
    if (request.with_text) {
        layout.text_pixel_size = stamp_text_pixel_size(request);
        text_height = layout.text_pixel_size * 3 / 2; // the line with room above and below
        text_width = std::clamp(text_width + layout.text_pixel_size, 1,
                                std::max(1, request.picture_width - 2 * margin));
        gap = qr_side > 0 ? layout.text_pixel_size / 3 : 0;
    }
    const int block_width = std::max(qr_side, request.with_text ? text_width : 0);
    const int block_height = qr_side + gap + text_height;
    const int left =
        at_left(request.corner) ? margin : request.picture_width - margin - block_width;
    const int top =
        at_top(request.corner) ? margin : request.picture_height - margin - block_height;
    const auto x_of = [&](int width) {
        return at_left(request.corner) ? left : left + block_width - width;
    };
    if (qr_side > 0)
        layout.qr = StampRect{x_of(qr_side), top, qr_side, qr_side};
    if (request.with_text)
        layout.text = StampRect{x_of(text_width), top + qr_side + gap, text_width, text_height};
    return layout;
}

} // namespace material
