#pragma once
// Pictures decoded for the material library: checked first (material/
// picture_check), decoded with Qt's allocation limit, turned upright by their
// EXIF orientation, off the window's thread when asked.
#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "material/picture_check.hpp"

struct DecodedPicture {
    QImage image;                                    // null when refused
    std::optional<material::PictureRefusal> refusal; // why, when refused
};

// On the calling thread: for the background and for tests.
DecodedPicture decode_picture_file(const QString& path);
DecodedPicture decode_picture_bytes(std::string bytes);

// Decodes on a thread of Qt's pool; `done` runs on the window's thread while
// `receiver` lives.
void decode_picture_file_in_background(QObject* receiver, const QString& path,
                                       std::function<void(DecodedPicture)> done);
