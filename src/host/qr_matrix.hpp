#pragma once
// The QR code of a byte string, as a square of dark and light modules,
// encoded on this machine (libqrencode): the text never leaves it.
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

struct QrMatrix {
    int width = 0;                   // modules per side; 0 for an empty text
    std::vector<unsigned char> dark; // width × width, row by row; 1 is dark

    bool is_dark(int x, int y) const
    {
        const auto side = static_cast<std::size_t>(width);
        return dark[static_cast<std::size_t>(y) * side + static_cast<std::size_t>(x)] != 0;
    }
};

// The code of the bytes in byte mode: medium error correction when the bytes
// fit, the lowest when only that fits. An empty text gives an empty matrix
// (nothing to draw); nothing when the bytes are too long for any QR code
// (about 2,950 bytes).
std::optional<QrMatrix> encode_qr(std::string_view bytes);
