#pragma once
// The chosen post's pictures in a row of thumbnails: one picture is chosen to
// copy, those chosen are dragged out as files, and dragged within the row
// they move before or after another. A drag out waits for its files
// (DragWhenReady).
#include <QListWidget>
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/qt_drag_when_ready.hpp"

class QMimeData;

class PictureStrip : public DragWhenReady<QListWidget> {
public:
    // The drag's data of the pictures at the places.
    using Drag = std::function<QMimeData*(const std::vector<std::size_t>& places)>;
    // The pictures at the places were dropped before the one at `before`
    // (the number of pictures: after the last).
    using Move = std::function<void(const std::vector<std::size_t>& places, std::size_t before)>;

    PictureStrip(QWidget* parent, Drag drag, Move move);

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The place a drop at the point (in the viewport) puts pictures before.
    std::size_t place_before(QPoint at) const;
    void show_drop_at(int before);

    Drag drag_;
    Move move_;
    int drop_before_ = -1; // where the line shows a drop would go; -1: none
};
