#include "platform/qt_post_list_model.hpp"

#include <QApplication>
#include <QMimeData>
#include <QPainter>
#include <algorithm>
#include <numeric>

#include "library/library_texts.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_thumbnails.hpp"

namespace {

constexpr int kTextLines = 2;
constexpr int kMargin = 6;
constexpr int kGap = 4;
constexpr int kRowPictures = 9;

// The first lines of the text, as the row shows them.
QString first_lines(const Text& text)
{
    const QStringList lines = to_desktop_text(text).split('\n');
    return lines.mid(0, kTextLines).join('\n');
}

} // namespace

void PostListModel::show(std::vector<material::Post> posts, std::vector<Text> teams)
{
    beginResetModel();
    posts_ = std::move(posts);
    teams_ = std::move(teams);
    endResetModel();
}

Text PostListModel::team_at(int row) const
{
    const auto at = static_cast<std::size_t>(row);
    return at < teams_.size() ? teams_[at] : Text();
}

int PostListModel::row_of(std::uint64_t number, const Text& team) const
{
    for (int row = 0; row < rowCount(); ++row)
        if (post_at(row).number == number && team_at(row) == team)
            return row;
    return -1;
}

int PostListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(posts_.size());
}

QVariant PostListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole: {
        // A team's post is marked as the team's groups are: 【春风团队】.
        const Text team = team_at(index.row());
        const QString mark = team.empty()
                                 ? QString()
                                 : ui_text(library::kTeamGroupStart) + to_desktop_text(team) +
                                       ui_text(library::kTeamGroupEnd);
        return mark + first_lines(post_at(index.row()).text);
    }
    case Qt::ToolTipRole: return to_desktop_text(post_at(index.row()).text);
    default: return {};
    }
}

Qt::ItemFlags PostListModel::flags(const QModelIndex& index) const
{
    return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled;
}

QStringList PostListModel::mimeTypes() const
{
    return {QStringLiteral("text/uri-list")};
}

QMimeData* PostListModel::mimeData(const QModelIndexList& indexes) const
{
    if (indexes.isEmpty())
        return nullptr;
    const material::Post& post = post_at(indexes.front().row());
    std::vector<std::size_t> every(post.pictures.size());
    std::iota(every.begin(), every.end(), 0);
    return picture_files_data(export_(post, every));
}

QMimeData* picture_files_data(const QList<QUrl>& files)
{
    if (files.isEmpty())
        return nullptr;
    auto* data = new QMimeData;
    data->setUrls(files);
    return data;
}

QStringList local_files(const QMimeData& data)
{
    QStringList files;
    for (const QUrl& url : data.urls())
        if (url.isLocalFile())
            files.push_back(url.toLocalFile());
    return files;
}

void PostRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);

    painter->save();
    const QRect inner = option.rect.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const int line_height = option.fontMetrics.lineSpacing();
    int y = inner.top();
    // The style option holds its line breaks as line separators.
    for (const QString& line : QString(item.text).replace(QChar::LineSeparator, '\n').split('\n')) {
        painter->drawText(QRect(inner.left(), y, inner.width(), line_height),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          option.fontMetrics.elidedText(line, Qt::ElideRight, inner.width()));
        y += line_height;
    }
    y = inner.top() + kTextLines * line_height + kGap;
    int x = inner.left();
    for (const std::string& picture : posts_.post_at(index.row()).pictures) {
        const QRect cell(x, y, Thumbnails::kSide, Thumbnails::kSide);
        const QPixmap thumbnail = thumbnails_.find(picture);
        if (thumbnail.isNull()) {
            painter->fillRect(cell, option.palette.alternateBase());
        } else {
            const QSize size = thumbnail.size().scaled(cell.size(), Qt::KeepAspectRatio);
            QRect shown(QPoint(), size);
            shown.moveCenter(cell.center());
            painter->drawPixmap(shown, thumbnail);
        }
        x += Thumbnails::kSide + kGap;
    }
    painter->restore();
}

QSize PostRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    return {2 * kMargin + kRowPictures * (Thumbnails::kSide + kGap),
            2 * kMargin + kTextLines * option.fontMetrics.lineSpacing() + kGap + Thumbnails::kSide};
}
