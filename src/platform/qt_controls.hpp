#pragma once
// The widgets that stand for the controls of the window description, and one
// factory that makes the widget for a description entry.
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "window/control_table.hpp"

class QPainter;
class QTextLayout;

// A label or hyperlink that reports the left mouse button being pressed on it.
//
// The places were laid out for a face whose blank is half as wide as a
// Chinese character: labels use runs of blanks to leave room for the edit
// boxes lying over them. A one-line caption is drawn with blanks of that
// width, whatever the face. A word-wrapped caption is set one line every
// character height, as in that face, so all its lines fit the place; so is a
// one-line caption that would run past the room left to it (a longer
// caption written by a handler, or the end of the label covered).
//
// A label made pressable (the hyperlinks and 标签4) is also reached with Tab,
// shows a focus frame, is pressed with Enter or Space, and is a link to a
// screen reader.
class PressableLabel : public QLabel {
    Q_OBJECT
public:
    explicit PressableLabel(QWidget* parent);
    void make_pressable();
    bool is_pressable() const { return pressable_; }
    // Does what pressing the label with the mouse does.
    void activate();
    // Where the caption's character at `index` starts, from the label's left.
    qreal caption_x(qsizetype index) const;
    // Whether the caption is set on several lines: word-wrapped, or a
    // one-line caption longer than the label's room.
    bool wraps() const;
    int heightForWidth(int width) const override;
signals:
    void pressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool draws_own_blanks() const;
    qreal blank_width() const;
    void paint_with_own_blanks(QPainter& painter) const;
    void paint_wrapped(QPainter& painter) const;
    // Lays out the word-wrapped caption for the width; returns its height.
    qreal lay_out_wrapped(QTextLayout& layout, qreal width) const;

    bool pressable_ = false;
};

// A push button whose caption wraps onto the next line when it does not fit.
class WrappingButton : public QPushButton {
    Q_OBJECT
public:
    explicit WrappingButton(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The tab control. Page children are placed from its outer corner, so the
// window needs to know where a page lies inside it.
class TabControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TabControl(QWidget* parent);
    QPoint page_offset() const;
};

// The widget for an entry, child of parent, named after the control, with its
// caption or initial content, font and colour; not yet placed.
QWidget& make_control(const window::ControlEntry& entry, QWidget* parent);

// Caption or content of a control as the desktop sees it (LF line breaks):
// the text of an edit box, the caption of a label, button or frame.
QString control_text(const QWidget* control);
void set_control_text(QWidget* control, const QString& text);
