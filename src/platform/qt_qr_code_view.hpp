#pragma once
// A QR code shown in the place of a viewer: drawn crisp (whole pixels per
// module, no smoothing) at the largest size that fits, with a menu that
// copies it to the clipboard as an image or saves it as a PNG file.
#include <QImage>
#include <QWidget>

#include "host/qr_matrix.hpp"

// Dark modules on white with a quiet zone of four modules, each module
// scale × scale pixels. A null image for an empty matrix.
QImage qr_code_image(const QrMatrix& matrix, int scale);

// Writes the image as a PNG file; false when the file cannot be written.
bool save_png(const QImage& image, const QString& path);

class QrCodeView : public QWidget {
    Q_OBJECT
public:
    explicit QrCodeView(QWidget* parent);

    void set_code(QrMatrix matrix);
    // The code as copied and saved: at least as large as shown, and never
    // below four pixels per module so that a phone reads it from a chat.
    QImage image() const;

    // Puts the image on the clipboard (offered as image/png, among others).
    void copy_image() const;
    // Asks where to save the image and saves it there as a PNG file.
    void save_image_as();

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int shown_scale() const;

    QrMatrix matrix_;
};
