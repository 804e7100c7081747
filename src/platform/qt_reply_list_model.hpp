#pragma once
// The replies a search found, as a list view shows them: one row per reply,
// its line from the library's index made into a QString only when the view
// asks for the row (a list with uniform item sizes asks only for the rows it
// draws), the whole text as its tool tip, its id under Qt::UserRole.
#include <QAbstractListModel>
#include <memory>
#include <vector>

#include "library/library_index.hpp"

class ReplyListModel : public QAbstractListModel {
    Q_OBJECT
public:
    static constexpr int kIdRole = Qt::UserRole;

    explicit ReplyListModel(QObject* parent) : QAbstractListModel(parent) {}

    // The rows from now on, kept with the index they come from.
    void show(std::shared_ptr<const library::LibraryIndex> index,
              std::vector<library::ReplyId> ids);
    library::ReplyId id_at(int row) const { return ids_[static_cast<std::size_t>(row)]; }
    // The row of the reply; -1 when it is not shown.
    int row_of(library::ReplyId id) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::shared_ptr<const library::LibraryIndex> index_;
    std::vector<library::ReplyId> ids_;
};
