#pragma once
// A frame two pixels wide in the highlight colour around the control that
// holds the keyboard focus, drawn over the control's own edge: the style's
// thin focus line is easily missed. It follows the focus when Tab, Shift+Tab
// or a shortcut moves it, and goes when the mouse does.
#include <QPointer>
#include <QWidget>

class FocusRing : public QWidget {
    Q_OBJECT
public:
    // Rings the controls of `window` that take the focus, made before the
    // ring; the ring is first a child of the window.
    explicit FocusRing(QWidget* window);
    // The control ringed now; null when none is.
    QWidget* target() const { return target_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ring(QWidget* control);
    void follow();

    QPointer<QWidget> target_;
    QMetaObject::Connection tab_turned_;
};
