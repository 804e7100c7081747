#pragma once
// A list whose drag out starts only once the files it gives are ready. A drag
// asked for before waits with a busy cursor while the window goes on
// answering, and starts when they are, if the button is still held.
#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <functional>

template <class View>
class DragWhenReady : public View {
public:
    // True when the files of a drag of the chosen items are ready; else
    // `go` is called once they are.
    using Ready = std::function<bool(const std::function<void()>& go)>;

    using View::View;
    ~DragWhenReady() override
    {
        if (waiting_)
            QApplication::restoreOverrideCursor();
    }
    DragWhenReady(const DragWhenReady&) = delete;
    DragWhenReady& operator=(const DragWhenReady&) = delete;

    void set_ready(Ready ready) { ready_ = std::move(ready); }

protected:
    void startDrag(Qt::DropActions actions) override
    {
        if (waiting_)
            return;
        if (!ready_ || ready_([this, actions, alive = QPointer<View>(this)] {
                // Gone meanwhile: it gave the cursor back as it went.
                if (!alive)
                    return;
                QApplication::restoreOverrideCursor();
                waiting_ = false;
                if (QApplication::mouseButtons() & Qt::LeftButton)
                    View::startDrag(actions);
            })) {
            View::startDrag(actions);
            return;
        }
        waiting_ = true;
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }

private:
    Ready ready_;
    bool waiting_ = false;
};
