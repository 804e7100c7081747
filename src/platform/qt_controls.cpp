#include "platform/qt_controls.hpp"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStyleOptionTabWidgetFrame>
#include <QTextLayout>
#include <cmath>
#include <limits>

#include "host/charset.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_html_viewer.hpp"
#include "platform/qt_text_box.hpp"
#include "window/accessible_names.hpp"

using window::ControlEntry;
using window::Kind;

PressableLabel::PressableLabel(QWidget* parent) : QLabel(parent)
{
}

void PressableLabel::make_pressable()
{
    pressable_ = true;
    setFocusPolicy(Qt::TabFocus);
}

void PressableLabel::activate()
{
    emit pressed();
}

void PressableLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit pressed();
}

void PressableLabel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (pressable_ && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (!event->isAutoRepeat())
            emit pressed();
        return;
    }
    QLabel::keyPressEvent(event);
}

bool PressableLabel::wraps() const
{
    const QString caption = text();
    return wordWrap() || (!caption.contains(QLatin1Char('\n')) &&
                          caption_x(caption.size()) > contentsRect().right() + 1);
}

bool PressableLabel::draws_own_blanks() const
{
    return !wraps() && text().contains(QLatin1Char(' ')) && !text().contains(QLatin1Char('\n'));
}

qreal PressableLabel::blank_width() const
{
    return window::kLayoutFontPx / 2.0;
}

qreal PressableLabel::caption_x(qsizetype index) const
{
    // Blanks one by one, every other run of characters as it is drawn: whole.
    const QString caption = text();
    const QFontMetricsF metrics(font());
    qreal x = contentsRect().left();
    qsizetype run_start = 0;
    for (qsizetype i = 0; i < index && i < caption.size(); ++i) {
        if (caption[i] != QLatin1Char(' '))
            continue;
        x += metrics.horizontalAdvance(caption.mid(run_start, i - run_start)) + blank_width();
        run_start = i + 1;
    }
    return x + metrics.horizontalAdvance(
                   caption.mid(run_start, std::min(index, caption.size()) - run_start));
}

qreal PressableLabel::lay_out_wrapped(QTextLayout& layout, qreal width) const
{
    QString caption = text();
    caption.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(caption);
    layout.setFont(font());
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal pitch = QFontInfo(font()).pixelSize();
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The line's own box, taller than a character, is centred on its band.
        line.setPosition(QPointF(0, y + (pitch - line.height()) / 2));
        y += pitch;
    }
    layout.endLayout();
    return y;
}

int PressableLabel::heightForWidth(int width) const
{
    if (!wraps())
        return QLabel::heightForWidth(width);
    QTextLayout layout;
    const QMargins margins = contentsMargins();
    const qreal height = lay_out_wrapped(layout, width - margins.left() - margins.right());
    return static_cast<int>(std::ceil(height)) + margins.top() + margins.bottom();
}

void PressableLabel::paint_wrapped(QPainter& painter) const
{
    QTextLayout layout;
    const QRectF area = contentsRect();
    const qreal height = lay_out_wrapped(layout, area.width());
    layout.draw(&painter,
                QPointF(area.left(), area.top() + std::max(0.0, (area.height() - height) / 2)));
}

void PressableLabel::paint_with_own_blanks(QPainter& painter) const
{
    const QFontMetricsF metrics(font());
    const QRectF area = contentsRect();
    const qreal baseline = area.top() + (area.height() - metrics.height()) / 2 + metrics.ascent();
    const QString caption = text();
    qreal x = area.left();
    qsizetype start = 0;
    while (start < caption.size()) {
        qsizetype end = start;
        const bool blanks = caption[start] == QLatin1Char(' ');
        while (end < caption.size() && (caption[end] == QLatin1Char(' ')) == blanks)
            ++end;
        const QString run = caption.mid(start, end - start);
        if (blanks) {
            x += blank_width() * static_cast<qreal>(run.size());
        } else {
            painter.drawText(QPointF(x, baseline), run);
            x += metrics.horizontalAdvance(run);
        }
        start = end;
    }
}

void PressableLabel::paintEvent(QPaintEvent* event)
{
    const bool wrapped = wraps();
    if (!wrapped && !draws_own_blanks())
        QLabel::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
    if (wrapped)
        paint_wrapped(painter);
    else if (draws_own_blanks())
        paint_with_own_blanks(painter);
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.backgroundColor = palette().color(backgroundRole());
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

WrappingButton::WrappingButton(QWidget* parent) : QPushButton(parent)
{
}

void WrappingButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);

    QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (option.state & (QStyle::State_Sunken | QStyle::State_On))
        area.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, caption);
}

TabControl::TabControl(QWidget* parent) : QTabWidget(parent)
{
}

QPoint TabControl::page_offset() const
{
    QStyleOptionTabWidgetFrame option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this).topLeft();
}

namespace {

QWidget* make_widget(Kind kind, QWidget* parent)
{
    switch (kind) {
    case Kind::TabControl: return new TabControl(parent);
    case Kind::TabPage: return new QWidget(parent);
    case Kind::GroupBox: return new QGroupBox(parent);
    case Kind::Label:
    case Kind::Hyperlink: {
        auto* label = new PressableLabel(parent);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        return label;
    }
    case Kind::PushButton: {
        auto* button = new WrappingButton(parent);
        button->setAutoDefault(false);
        return button;
    }
    case Kind::LineEdit: {
        // The window sets edit boxes no length limit; QLineEdit's own is 32,767.
        auto* line = new QLineEdit(parent);
        line->setMaxLength(std::numeric_limits<int>::max());
        return line;
    }
    case Kind::MultiLineEdit: {
        auto* box = new TextBox(parent);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box->setTabChangesFocus(true);
        return box;
    }
    case Kind::HtmlViewer: return new HtmlViewer(parent);
    }
    return new QWidget(parent);
}

void apply_style(QWidget* widget, const ControlEntry& entry)
{
    QFont font = widget->font();
    if (entry.style.font_px > 0)
        font.setPixelSize(entry.style.font_px);
    if (entry.style.bold)
        font.setBold(true);
    QPalette palette = widget->palette();
    if (entry.kind == Kind::Hyperlink) {
        font.setUnderline(true);
        palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
        widget->setCursor(Qt::PointingHandCursor);
    }
    if (entry.style.red)
        palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    widget->setFont(font);
    widget->setPalette(palette);
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setWordWrap(entry.style.word_wrap);
}

} // namespace

QWidget& make_control(const ControlEntry& entry, QWidget* parent)
{
    QWidget* widget = make_widget(entry.kind, parent);
    widget->setObjectName(QString::fromStdString(entry.name));
    apply_style(widget, entry);
    if (!window::named_by_caption(entry))
        widget->setAccessibleName(QString::fromStdString(window::accessible_name(entry)));
    auto* label = qobject_cast<PressableLabel*>(widget);
    if (label && window::reacts_to_press(entry))
        label->make_pressable();
    if (!entry.caption.empty())
        set_control_text(widget, to_desktop_text(gbk(entry.caption)));
    return *widget;
}

QString control_text(const QWidget* control)
{
    if (auto* line = qobject_cast<const QLineEdit*>(control))
        return line->text();
    if (auto* box = qobject_cast<const TextBox*>(control))
        return box->text();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->text();
    if (auto* frame = qobject_cast<const QGroupBox*>(control))
        return frame->title();
    return {};
}

void set_control_text(QWidget* control, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(control)) {
        line->setText(text);
        line->setCursorPosition(0); // shown from its start, as after typing nothing
    } else if (auto* box = qobject_cast<TextBox*>(control))
        box->set_text(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* frame = qobject_cast<QGroupBox*>(control))
        frame->setTitle(text);
}
