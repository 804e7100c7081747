#pragma once
// Copies of pictures that leave the program (saved, dragged, copied): always
// encoded anew from the pixels, so no EXIF block (GPS, camera owner) and no
// text chunk of the original goes with them.
#include <QByteArray>
#include <QImage>
#include <QString>

// The pixels alone, without the text keys a decoder attached.
QImage without_metadata(const QImage& image);

// PNG bytes of the picture, for the clipboard and drags.
QByteArray png_bytes(const QImage& image);

// Writes the picture to `path`, as JPEG when its name ends in .jpg or .jpeg
// and as PNG otherwise. False when it could not be written.
bool save_picture_copy(const QImage& image, const QString& path);
