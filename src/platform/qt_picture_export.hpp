#pragma once
// The copies of a post's pictures that leave the program (dragged, saved to a
// folder): decoded as the library decodes (upright), written anew without
// EXIF (qt_picture_copy), and named after the post and the picture's place
// in it, as the seller sees them: 素材12-3.jpg. A JPEG stays a JPEG; the
// others become PNG, which keeps their pixels as they are.
#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

QString picture_copy_name(std::uint64_t post, std::size_t place, const std::string& stored_name);

struct PictureCopyJob {
    QString source; // the stored picture
    QString target;
};

// Writes each copy (replacing a file of its name); the targets that could not
// be written, the picture or the folder failing. Call it away from the
// window's thread.
std::vector<QString> write_picture_copies(const std::vector<PictureCopyJob>& jobs);
