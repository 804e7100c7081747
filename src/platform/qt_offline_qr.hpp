#pragma once
// When the QR service cannot be reached, the viewer shows a QR code drawn
// here for the same text instead of the browser's error page.
#include <optional>

#include <QImage>
#include <QString>
#include <QUrl>

class QWebEngineView;

namespace links {

// The text a request to the QR service asks for, decoded from its query;
// nothing when the address is not such a request.
std::optional<QByteArray> qr_request_text(const QUrl& address);

// The QR code of the bytes, black modules on white with a quiet zone of four
// modules, each module scale × scale pixels. A null image when the bytes are
// empty or too long for a QR code.
QImage draw_qr_code(const QByteArray& bytes, int scale);

// A page that shows the QR code of the bytes, sized to fit the viewer.
QString offline_qr_html(const QByteArray& bytes);

// Makes the viewer fall back to the locally drawn code whenever a request to
// the QR service cannot reach it. Call once, after the view's page is set.
void enable_offline_qr(QWebEngineView& view);

}  // namespace links
