#include "platform/qt_picture_strip.hpp"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QPainter>
#include <QTimer>
#include <algorithm>

PictureStrip::PictureStrip(QWidget* parent, Drag drag, Move move)
    : DragWhenReady<QListWidget>(parent), drag_(std::move(drag)), move_(std::move(move))
{
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(false);
    // Cells that stay in their places: a drag moves pictures through the
    // order (move_), not the cells. Static movement turns drags and drops
    // off, so they are turned on after it.
    setMovement(QListView::Static);
    setDragDropMode(QAbstractItemView::DragDrop);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
}

QMimeData* PictureStrip::mimeData(const QList<QListWidgetItem*>& items) const
{
    std::vector<std::size_t> places;
    places.reserve(static_cast<std::size_t>(items.size()));
    for (const QListWidgetItem* item : items)
        places.push_back(static_cast<std::size_t>(row(item)));
    std::sort(places.begin(), places.end());
    return drag_(places);
}

std::size_t PictureStrip::place_before(QPoint at) const
{
    // One row, left to right: before the first picture whose middle lies
    // right of the point.
    std::size_t place = 0;
    while (static_cast<int>(place) < count() &&
           visualItemRect(item(static_cast<int>(place))).center().x() < at.x())
        ++place;
    return place;
}

void PictureStrip::show_drop_at(int before)
{
    if (before == drop_before_)
        return;
    drop_before_ = before;
    viewport()->update();
}

// Only the strip's own pictures move here; files from elsewhere go on to the
// window, which makes a post of them.
void PictureStrip::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void PictureStrip::dragMoveEvent(QDragMoveEvent* event)
{
    if (event->source() != this) {
        event->ignore();
        return;
    }
    show_drop_at(static_cast<int>(place_before(event->position().toPoint())));
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void PictureStrip::dragLeaveEvent(QDragLeaveEvent*)
{
    show_drop_at(-1);
}

void PictureStrip::dropEvent(QDropEvent* event)
{
    show_drop_at(-1);
    if (event->source() != this) {
        event->ignore();
        return;
    }
    std::vector<std::size_t> places;
    for (const QListWidgetItem* item : selectedItems())
        places.push_back(static_cast<std::size_t>(row(item)));
    const std::size_t before = place_before(event->position().toPoint());
    // Taken as a copy: a move would have the view take the dragged items
    // out itself. The pictures move once the drag has ended, as moving them
    // fills the strip anew.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    QTimer::singleShot(0, this, [this, places, before] { move_(places, before); });
}

void PictureStrip::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    if (drop_before_ < 0 || count() == 0)
        return;
    const bool after_last = drop_before_ >= count();
    const QRect cell = visualItemRect(item(after_last ? count() - 1 : drop_before_));
    const int x = after_last ? cell.right() + 1 : cell.left() - 1;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 3));
    painter.drawLine(x, cell.top(), x, cell.bottom());
}
