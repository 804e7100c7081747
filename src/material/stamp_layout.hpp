#pragma once
// Where the seller's stamp goes on a picture: a QR code and/or a line of
// text, one block at a chosen corner, its size a share of the picture's
// shorter side so that it looks the same on a small and a large picture. The
// QR code is drawn with whole pixels per module, so it stays readable.
#include <optional>

namespace material {

enum class Corner { TopLeft, TopRight, BottomLeft, BottomRight };

struct StampRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct StampLayout {
    std::optional<StampRect> qr; // a square of whole modules
    int qr_scale = 0;            // pixels per module
    std::optional<StampRect> text;
    int text_pixel_size = 0; // the font's pixel size
};

// The least and the most share of the shorter side, in percent.
inline constexpr int kLeastStampPercent = 5;
inline constexpr int kMostStampPercent = 50;

struct StampRequest {
    int picture_width = 0;
    int picture_height = 0;
    int qr_modules = 0; // modules per side with the quiet zone; 0 for no QR code
    bool with_text = false;
    Corner corner = Corner::BottomRight;
    int percent = 20; // the QR code's side (or the text's line, ×5) as a share
};

// The text's pixel size for a request, so that its width can be measured.
int stamp_text_pixel_size(const StampRequest& request);

// The block at the corner: the QR code with the text line under it, both
// aligned to the corner's side, inside a margin. `text_width` is the measured width of the line at
// stamp_text_pixel_size. Nothing of a part that is not asked for.
StampLayout stamp_layout(const StampRequest& request, int text_width);

} // namespace material
