#include "yardsticks/floor_material_window.hpp"

#include <QAbstractListModel>
#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QPixmapCache>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The program's row: two lines of text over a row of 64-pixel thumbnails.
constexpr int kSide = 64;
constexpr int kMargin = 6;
constexpr int kGap = 4;
constexpr int kPictures = 9;

QPixmap kept_thumbnail(const QString& file)
{
    QPixmap pixmap;
    if (!QPixmapCache::find(file, &pixmap) && pixmap.load(file))
        QPixmapCache::insert(file, pixmap);
    return pixmap;
}

class Posts : public QAbstractListModel {
public:
    explicit Posts(QObject* parent, std::vector<QStringList> rows)
        : QAbstractListModel(parent), rows_(std::move(rows))
    {
    }
    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return QStringLiteral("【新品上架】第%1款\n限时特价，私聊下单，包邮到家")
            .arg(rows_.size() - static_cast<std::size_t>(index.row()));
    }
    const QStringList& thumbnails(int row) const { return rows_[static_cast<std::size_t>(row)]; }

private:
    std::vector<QStringList> rows_;
};

class Row : public QStyledItemDelegate {
public:
    Row(QObject* parent, const Posts& posts) : QStyledItemDelegate(parent), posts_(posts) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        item.text.clear();
        option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &item, painter, option.widget);
        const QRect inner = option.rect.adjusted(kMargin, kMargin, -kMargin, -kMargin);
        const int line = option.fontMetrics.lineSpacing();
        painter->drawText(QRect(inner.topLeft(), QSize(inner.width(), 2 * line)),
                          Qt::AlignLeft | Qt::AlignTop, index.data().toString());
        int x = inner.left();
        for (const QString& file : posts_.thumbnails(index.row())) {
            const QRect cell(x, inner.top() + 2 * line + kGap, kSide, kSide);
            const QPixmap thumbnail = kept_thumbnail(file);
            QRect shown(QPoint(), thumbnail.size().scaled(cell.size(), Qt::KeepAspectRatio));
            shown.moveCenter(cell.center());
            painter->drawPixmap(shown, thumbnail);
            x += kSide + kGap;
        }
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {2 * kMargin + kPictures * (kSide + kGap),
                2 * kMargin + 2 * option.fontMetrics.lineSpacing() + kGap + kSide};
    }

private:
    const Posts& posts_;
};

std::vector<QStringList> read_rows(const QString& list_file)
{
    std::vector<QStringList> rows;
    QFile file(list_file);
    if (file.open(QIODevice::ReadOnly))
        while (!file.atEnd())
            rows.push_back(QString::fromUtf8(file.readLine()).trimmed().split('\t'));
    return rows;
}

} // namespace

QDialog* floor_material_window(QWidget* parent, const QString& list_file)
{
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle(QStringLiteral("素材库"));
    auto* posts = new Posts(dialog, read_rows(list_file));
    auto* list = new QListView;
    list->setUniformItemSizes(true);
    list->setModel(posts);
    list->setItemDelegate(new Row(dialog, *posts));
    list->setCurrentIndex(posts->index(0));
    auto* strip = new QListWidget;
    strip->setViewMode(QListView::IconMode);
    strip->setFlow(QListView::LeftToRight);
    strip->setWrapping(false);
    strip->setIconSize({kSide, kSide});
    strip->setGridSize({kSide + 8, kSide + strip->fontMetrics().height() + 8});
    strip->setFixedHeight(strip->gridSize().height() + 2 * strip->frameWidth() +
                          strip->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
    if (posts->rowCount(QModelIndex()) > 0)
        for (int i = 0; i < posts->thumbnails(0).size(); ++i)
            new QListWidgetItem(QIcon(kept_thumbnail(posts->thumbnails(0)[i])),
                                QString::number(i + 1), strip);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLineEdit, 1);
    top->addWidget(new QPushButton(QStringLiteral("新建素材")));
    top->addWidget(new QPushButton(QStringLiteral("从图片新建…")));
    auto* uses = new QHBoxLayout;
    for (const char* caption : {"复制文字", "复制图片 1", "全部保存到文件夹…", "删除素材"})
        uses->addWidget(new QPushButton(QString::fromUtf8(caption)));
    uses->insertWidget(1, new QCheckBox(QStringLiteral("用我的日志配置改写")));
    uses->addStretch();
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(top);
    layout->addWidget(list, 1);
    layout->addWidget(strip);
    layout->addLayout(uses);
    layout->addWidget(new QLabel(QStringLiteral("把图片文件拖到这里新建素材")));
    dialog->resize(720, 560);
    return dialog;
}
