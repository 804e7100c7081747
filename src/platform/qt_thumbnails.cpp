#include "platform/qt_thumbnails.hpp"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "platform/qt_background.hpp"
#include "platform/qt_picture_copy.hpp"
#include "platform/qt_picture_reader.hpp"

namespace {

// 32 MB of thumbnails in memory: several screens of posts.
constexpr int kMemoryKib = 32 * 1024;

int kib_of(const QPixmap& pixmap)
{
    return std::max(1, static_cast<int>(pixmap.width() * pixmap.height() * 4 / 1024));
}

} // namespace

QImage thumbnail_of(const QString& picture_path, const QString& thumbnail_path)
{
    QImage kept(thumbnail_path);
    if (!kept.isNull())
        return kept;
    const DecodedPicture decoded = decode_picture_file(picture_path);
    if (decoded.image.isNull())
        return {};
    const int side = 2 * Thumbnails::kSide;
    QImage small = decoded.image.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Kept for the next start; one that cannot be written is made again then.
    QDir().mkpath(QFileInfo(thumbnail_path).path());
    save_picture_copy(small, thumbnail_path);
    return small;
}

Thumbnails::Thumbnails(QObject* parent, QString pictures_folder, QString thumbnails_folder)
    : QObject(parent), pictures_folder_(std::move(pictures_folder)),
      thumbnails_folder_(std::move(thumbnails_folder)), made_(kMemoryKib)
{
}

QPixmap Thumbnails::find(const std::string& picture)
{
    const QString name = QString::fromStdString(picture);
    if (const QPixmap* made = made_.object(name))
        return *made;
    if (being_made_.contains(name) || failed_.contains(name))
        return {};
    being_made_.insert(name);
    const QString source = pictures_folder_ + '/' + name;
    const QString target = thumbnails_folder_ + '/' + QFileInfo(name).completeBaseName() + ".png";
    run_in_background<QImage>(
        this, [source, target] { return thumbnail_of(source, target); },
        [this, name](const QImage& image) {
            being_made_.erase(name);
            if (image.isNull()) {
                failed_.insert(name);
                return;
            }
            auto* pixmap = new QPixmap(QPixmap::fromImage(image));
            made_.insert(name, pixmap, kib_of(*pixmap));
            emit ready();
        });
    return {};
}
