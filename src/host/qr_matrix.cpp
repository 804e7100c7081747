#include "host/qr_matrix.hpp"

#include <memory>
#include <qrencode.h>

namespace {

// What the largest code holds in byte mode at the lowest correction level;
// a longer text is refused without asking the encoder.
constexpr std::size_t kMostBytes = 2953;

struct QrCodeDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};

} // namespace

std::optional<QrMatrix> encode_qr(std::string_view bytes)
{
    if (bytes.empty())
        return QrMatrix{};
    if (bytes.size() > kMostBytes)
        return std::nullopt;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (const QRecLevel level : {QR_ECLEVEL_M, QR_ECLEVEL_L}) {
        const std::unique_ptr<QRcode, QrCodeDeleter> code(
            QRcode_encodeData(static_cast<int>(bytes.size()), data, 0, level));
        if (!code)
            continue;
        QrMatrix matrix;
        matrix.width = code->width;
        const auto modules =
            static_cast<std::size_t>(code->width) * static_cast<std::size_t>(code->width);
        matrix.dark.reserve(modules);
        // Bit 0 of each libqrencode byte is the module's colour.
        for (std::size_t i = 0; i < modules; ++i)
            matrix.dark.push_back(code->data[i] & 1U);
        return matrix;
    }
    return std::nullopt;
}
