#include "platform/qt_reply_list_model.hpp"

#include <algorithm>

#include "platform/qt_desktop_text.hpp"

void ReplyListModel::show(std::shared_ptr<const library::LibraryIndex> index,
                          std::vector<library::ReplyId> ids)
{
    beginResetModel();
    index_ = std::move(index);
    ids_ = std::move(ids);
    endResetModel();
}

int ReplyListModel::row_of(library::ReplyId id) const
{
    const auto found = std::find(ids_.begin(), ids_.end(), id);
    return found == ids_.end() ? -1 : static_cast<int>(found - ids_.begin());
}

int ReplyListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(ids_.size());
}

QVariant ReplyListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || !index_)
        return {};
    const library::ReplyId id = id_at(index.row());
    switch (role) {
    case Qt::DisplayRole: return ui_text(index_->line(id));
    case Qt::ToolTipRole: {
        const library::Reply* reply = index_->find(id);
        return reply ? to_desktop_text(reply->text) : QString();
    }
    case kIdRole: return QVariant::fromValue<qulonglong>(id);
    default: return {};
    }
}
