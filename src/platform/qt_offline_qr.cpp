#include "platform/qt_offline_qr.hpp"

#include <algorithm>
#include <memory>

#include <QBuffer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <qrencode.h>

#include "places/public_places.hpp"

namespace links {
namespace {

constexpr int kQuietZone = 4;
// The viewer is 343 pixels wide; the code keeps a margin inside it.
constexpr int kTargetPixels = 300;

struct QrDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};
using QrPointer = std::unique_ptr<QRcode, QrDeleter>;

QrPointer encode(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return nullptr;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    // Medium error correction when the text fits, the lowest for long texts.
    for (QRecLevel level : {QR_ECLEVEL_M, QR_ECLEVEL_L})
        if (QRcode* code = QRcode_encodeData(static_cast<int>(bytes.size()), data, 0, level))
            return QrPointer(code);
    return nullptr;
}

}  // namespace

std::optional<QByteArray> qr_request_text(const QUrl& address)
{
    static const QString host = QString::fromLatin1(places::QrServiceHost.data(), places::QrServiceHost.size());
    if (address.scheme() != QLatin1String("http") || address.host() != host ||
        address.path() != QLatin1String("/api.php"))
        return std::nullopt;
    // The whole query is "text=" and the percent-encoded bytes of the text.
    const QByteArray query = address.query(QUrl::FullyEncoded).toLatin1();
    static const QByteArray key = "text=";
    if (!query.startsWith(key))
        return std::nullopt;
    return QByteArray::fromPercentEncoding(query.mid(key.size()));
}

QImage draw_qr_code(const QByteArray& bytes, int scale)
{
    const QrPointer code = encode(bytes);
    if (!code || scale < 1)
        return {};
    const int modules = code->width;
    const int side = (modules + 2 * kQuietZone) * scale;
    QImage image(side, side, QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    image.fill(0);
    for (int y = 0; y < modules; ++y)
        for (int x = 0; x < modules; ++x) {
            if (!(code->data[y * modules + x] & 1))
                continue;
            for (int dy = 0; dy < scale; ++dy)
                for (int dx = 0; dx < scale; ++dx)
                    image.setPixel((x + kQuietZone) * scale + dx, (y + kQuietZone) * scale + dy, 1);
        }
    return image;
}

QString offline_qr_html(const QByteArray& bytes)
{
    QString body;
    if (const QrPointer code = encode(bytes)) {
        const int scale = std::max(1, kTargetPixels / (code->width + 2 * kQuietZone));
        const QImage image = draw_qr_code(bytes, scale);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        body = QStringLiteral("<img src=\"data:image/png;base64,%1\" width=\"%2\" height=\"%2\" alt=\"\">")
                   .arg(QString::fromLatin1(png.toBase64()))
                   .arg(image.width());
    }
    return QStringLiteral(
               "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>"
               "html,body{margin:0;background:#fff}"
               "img{display:block;margin:16px auto;image-rendering:pixelated}"
               "</style></head><body>%1</body></html>")
        .arg(body);
}

void enable_offline_qr(QWebEngineView& view)
{
    QWebEnginePage* page = view.page();
    QObject::connect(page, &QWebEnginePage::loadingChanged, &view,
                     [&view](const QWebEngineLoadingInfo& info) {
        // Only a request that never reached the service: a load stopped by a
        // later navigation, or an answer with an error status, is left alone.
        if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus ||
            info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
            return;
        if (const std::optional<QByteArray> text = qr_request_text(info.url()))
            view.setHtml(offline_qr_html(*text));
    });
}

}  // namespace links
