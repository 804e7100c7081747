#pragma once
// The posts a search found, as the material window lists them: one row a
// post, made only when the view draws it (a list with uniform item sizes asks
// only for the rows it shows): its first lines and its pictures' thumbnails,
// drawn by PostRowDelegate. A row dragged out gives the post's pictures as
// files.
#include <QAbstractListModel>
#include <QStyledItemDelegate>
#include <QUrl>
#include <cstdint>
#include <functional>
#include <vector>

#include "host/text.hpp"
#include "material/posts_file.hpp"

class Thumbnails;

class PostListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The files of the post's pictures at the places given, as copies fit
    // to leave the program.
    using Export = std::function<QList<QUrl>(const material::Post& post,
                                             const std::vector<std::size_t>& places)>;

    PostListModel(QObject* parent, Export export_pictures)
        : QAbstractListModel(parent), export_(std::move(export_pictures))
    {
    }

    // The rows from now on: `teams[i]` names the team whose post the i-th
    // is, empty for her own (and where `teams` ends).
    void show(std::vector<material::Post> posts, std::vector<Text> teams = {});
    const material::Post& post_at(int row) const { return posts_[static_cast<std::size_t>(row)]; }
    // The team of a team's post, read-only; empty for her own post.
    Text team_at(int row) const;
    // The row of the post of the team (empty: hers); -1 when it is not shown.
    int row_of(std::uint64_t number, const Text& team = {}) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;

private:
    Export export_;
    std::vector<material::Post> posts_;
    std::vector<Text> teams_;
};

// A post's row: its text's first lines above a row of its thumbnails.
class PostRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    PostRowDelegate(QObject* parent, const PostListModel& posts, Thumbnails& thumbnails)
        : QStyledItemDelegate(parent), posts_(posts), thumbnails_(thumbnails)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    const PostListModel& posts_;
    Thumbnails& thumbnails_;
};

// Drags of pictures: their files, the copies that leave the program.
QMimeData* picture_files_data(const QList<QUrl>& files);
// The local files among dropped or copied addresses.
QStringList local_files(const QMimeData& data);
