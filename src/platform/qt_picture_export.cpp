#include "platform/qt_picture_export.hpp"

#include <QDir>
#include <QFileInfo>

#include "material/material_window_texts.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_picture_copy.hpp"
#include "platform/qt_picture_reader.hpp"

QString picture_copy_name(std::uint64_t post, std::size_t place, const std::string& stored_name)
{
    const QString stored = QString::fromStdString(stored_name).toLower();
    const bool jpeg = stored.endsWith(".jpg") || stored.endsWith(".jpeg");
    return ui_text(material::kCopyNamePrefix) + QString::number(post) + '-' +
           QString::number(place + 1) + (jpeg ? ".jpg" : ".png");
}

std::vector<QString> write_picture_copies(const std::vector<PictureCopyJob>& jobs)
{
    std::vector<QString> failed;
    for (const PictureCopyJob& job : jobs) {
        const DecodedPicture decoded = decode_picture_file(job.source);
        if (decoded.image.isNull() || !QDir().mkpath(QFileInfo(job.target).path()) ||
            !save_picture_copy(decoded.image, job.target))
            failed.push_back(job.target);
    }
    return failed;
}
