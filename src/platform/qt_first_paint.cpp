#include "platform/qt_first_paint.hpp"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

// Watches the window's paint events until the first; lives as its child.
class FirstPaintWatch : public QObject {
public:
    FirstPaintWatch(QWidget& window, std::function<void()> then)
        : QObject(&window), then_(std::move(then))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // Queued: the window's picture is flushed when its paint events are done.
            QTimer::singleShot(0, watched, std::move(then_));
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> then_;
};

} // namespace

void after_first_paint(QWidget& window, std::function<void()> then)
{
    new FirstPaintWatch(window, std::move(then));
}
