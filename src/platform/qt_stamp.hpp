#pragma once
// The seller's stamp drawn on a copy of a picture: a QR code of an address
// and/or a line of text (her WeChat id) at a corner (material/stamp_layout).
// The original image is never changed.
#include <QImage>
#include <QString>

#include "material/stamp_layout.hpp"

struct StampContent {
    QString line;    // empty for no text
    QString address; // empty for no QR code
    material::Corner corner = material::Corner::BottomRight;
    int percent = 20;

    bool operator==(const StampContent&) const = default;
};

// A null image when the address is too long for a QR code.
// Given a picture nothing else holds (moved in), the stamp is drawn on it in
// place: a 12-megapixel copy less to make.
QImage stamped_picture(QImage original, const StampContent& stamp);
