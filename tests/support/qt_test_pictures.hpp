#pragma once
// Pictures as tests make them: encoded in a format, of one colour, or as a
// phone writes a photograph (EXIF orientation, camera owner and GPS), and
// ImageMagick's reading of a file's EXIF fields.
#include <QColor>
#include <QImage>
#include <cstdint>
#include <string>

std::string encoded(const QImage& image, const char* format);
QImage filled(int width, int height, QColor color);

// Big-endian numbers, as in a TIFF block or a PNG header.
void put_u16(std::string& out, unsigned value);
void put_u32(std::string& out, std::uint32_t value);

// A JPEG 40 × 20, red on the left and blue on the right, with an EXIF block
// as a phone writes one (big-endian TIFF): the orientation "turn 90°
// clockwise to view", the camera owner's name and a GPS position.
std::string phone_jpeg();

// ImageMagick's reading of one EXIF field of the file ("" when absent).
std::string identify_exif(const std::string& path, const std::string& field);
