#include "platform/qt_qr_code_view.hpp"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <algorithm>

#include "links/link_texts.hpp"
#include "platform/qt_desktop_text.hpp"

namespace {

constexpr int kQuietZone = 4;
constexpr int kLeastCopiedScale = 4;

} // namespace

QImage qr_code_image(const QrMatrix& matrix, int scale)
{
    if (matrix.width == 0 || scale < 1)
        return {};
    const int side = (matrix.width + 2 * kQuietZone) * scale;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (int y = 0; y < matrix.width; ++y)
        for (int x = 0; x < matrix.width; ++x)
            if (matrix.is_dark(x, y))
                painter.fillRect((x + kQuietZone) * scale, (y + kQuietZone) * scale, scale, scale,
                                 Qt::black);
    return image;
}

bool save_png(const QImage& image, const QString& path)
{
    return !image.isNull() && image.save(path, "PNG");
}

QrCodeView::QrCodeView(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::ClickFocus); // so that Ctrl+C reaches it after a click
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

void QrCodeView::set_code(QrMatrix matrix)
{
    matrix_ = std::move(matrix);
    update();
}

int QrCodeView::shown_scale() const
{
    if (matrix_.width == 0)
        return 0;
    // In device pixels, so that a module is whole pixels on any screen.
    const qreal side = std::min(width(), height()) * devicePixelRatioF();
    return std::max(1, static_cast<int>(side) / (matrix_.width + 2 * kQuietZone));
}

QImage QrCodeView::image() const
{
    return qr_code_image(matrix_, std::max(shown_scale(), kLeastCopiedScale));
}

void QrCodeView::paintEvent(QPaintEvent*)
{
    QImage code = qr_code_image(matrix_, shown_scale());
    if (code.isNull())
        return;
    const qreal ratio = devicePixelRatioF();
    code.setDevicePixelRatio(ratio);
    // Whole logical pixels, so that the image lands on whole device pixels.
    const QSizeF size = code.deviceIndependentSize();
    const QPoint at(static_cast<int>((width() - size.width()) / 2),
                    static_cast<int>((height() - size.height()) / 2));
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(at, code);
}

void QrCodeView::copy_image() const
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setImage(image(), QClipboard::Clipboard);
}

void QrCodeView::save_image_as()
{
    QFileDialog dialog(this, ui_text(links::QrSaveAsCaption),
                       QDir::home().filePath(ui_text(links::QrSaveFileName)),
                       QStringLiteral("PNG (*.png)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    if (!save_png(image(), dialog.selectedFiles().constFirst()))
        QMessageBox::warning(this, ui_text(links::QrSaveAsCaption),
                             ui_text(links::QrSaveFailedText));
}

void QrCodeView::contextMenuEvent(QContextMenuEvent* event)
{
    if (matrix_.width == 0)
        return;
    QMenu menu(this);
    menu.addAction(ui_text(links::QrCopyImageCaption), this, &QrCodeView::copy_image);
    menu.addAction(ui_text(links::QrSaveAsCaption), this, &QrCodeView::save_image_as);
    menu.exec(event->globalPos());
}

void QrCodeView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy) && matrix_.width != 0) {
        copy_image();
        return;
    }
    QWidget::keyPressEvent(event);
}
