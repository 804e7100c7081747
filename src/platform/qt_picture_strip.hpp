#pragma once
// The chosen post's pictures in a row of thumbnails: one picture is chosen to
// copy, and those chosen are dragged out as files.
#include <QListWidget>
#include <algorithm>
#include <cstddef>
#include <functional>
#include <vector>

class QMimeData;

class PictureStrip : public QListWidget {
public:
    // The drag's data of the pictures at the places.
    using Drag = std::function<QMimeData*(const std::vector<std::size_t>& places)>;

    PictureStrip(QWidget* parent, Drag drag) : QListWidget(parent), drag_(std::move(drag)) {}

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override
    {
        std::vector<std::size_t> places;
        places.reserve(static_cast<std::size_t>(items.size()));
        for (const QListWidgetItem* item : items)
            places.push_back(static_cast<std::size_t>(row(item)));
        std::sort(places.begin(), places.end());
        return drag_(places);
    }

private:
    Drag drag_;
};
