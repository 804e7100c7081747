#pragma once
// The material library's pictures as the window lists them: small copies
// made once, off the window's thread, and kept on disk beside the pictures
// (named by the picture's own name, itself the hash of its content), so a
// library opens with the small files only. Those drawn lately are kept in
// memory, within a bound.
#include <QCache>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <set>
#include <string>

class Thumbnails : public QObject {
    Q_OBJECT
public:
    // The side of the square a thumbnail is drawn in, in the window's pixels;
    // the file holds twice as many, sharp on a screen at scale 2.
    static constexpr int kSide = 64;

    Thumbnails(QObject* parent, QString pictures_folder, QString thumbnails_folder);

    // The thumbnail of the stored picture; a null pixmap until it is made,
    // and then ready() is told. A picture that cannot be decoded stays null.
    QPixmap find(const std::string& picture);

    // Asks again for those that could not be made: a new post's pictures
    // are stored by the save that follows it.
    void retry_failed() { failed_.clear(); }

signals:
    void ready();

private:
    QString pictures_folder_;
    QString thumbnails_folder_;
    // Dropped from memory, a thumbnail is read again from its file.
    QCache<QString, QPixmap> made_;
    std::set<QString> being_made_;
    std::set<QString> failed_; // not asked for again while the window lives
};

// On the calling thread: the thumbnail of the picture file, read from
// `thumbnail_path` when it is there, else made and written there first.
QImage thumbnail_of(const QString& picture_path, const QString& thumbnail_path);
