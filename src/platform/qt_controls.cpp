#include "platform/qt_controls.hpp"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleOptionButton>
#include <QStyleOptionTabWidgetFrame>

#include "host/charset.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_html_viewer.hpp"

using window::ControlEntry;
using window::Kind;

PressableLabel::PressableLabel(QWidget* parent) : QLabel(parent) {}

void PressableLabel::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        emit pressed();
}

bool PressableLabel::draws_own_blanks() const
{
    return !wordWrap() && text().contains(QLatin1Char(' ')) && !text().contains(QLatin1Char('\n'));
}

qreal PressableLabel::blank_width() const
{
    return QFontInfo(font()).pixelSize() / 2.0;
}

qreal PressableLabel::caption_x(qsizetype index) const
{
    const QString caption = text();
    const QFontMetricsF metrics(font());
    qreal x = contentsRect().left();
    for (qsizetype i = 0; i < index && i < caption.size(); ++i)
        x += caption[i] == QLatin1Char(' ') ? blank_width()
                                            : metrics.horizontalAdvance(caption[i]);
    return x;
}

void PressableLabel::paintEvent(QPaintEvent* event)
{
    if (!draws_own_blanks()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.setFont(font());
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

WrappingButton::WrappingButton(QWidget* parent) : QPushButton(parent) {}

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
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                   QPalette::ButtonText));
    painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, caption);
}

TabControl::TabControl(QWidget* parent) : QTabWidget(parent) {}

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
    case Kind::TabControl:
        return new TabControl(parent);
    case Kind::TabPage:
        return new QWidget(parent);
    case Kind::GroupBox:
        return new QGroupBox(parent);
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
    case Kind::LineEdit:
        return new QLineEdit(parent);
    case Kind::MultiLineEdit: {
        auto* box = new QPlainTextEdit(parent);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        box->setTabChangesFocus(true);
        return box;
    }
    case Kind::HtmlViewer:
        return new HtmlViewer(parent);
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

}  // namespace

QWidget& make_control(const ControlEntry& entry, QWidget* parent)
{
    QWidget* widget = make_widget(entry.kind, parent);
    widget->setObjectName(QString::fromStdString(entry.name));
    apply_style(widget, entry);
    if (!entry.caption.empty())
        set_control_text(widget, to_desktop_text(gbk(entry.caption)));
    return *widget;
}

QString control_text(const QWidget* control)
{
    if (auto* line = qobject_cast<const QLineEdit*>(control))
        return line->text();
    if (auto* box = qobject_cast<const QPlainTextEdit*>(control))
        return box->toPlainText();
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
        line->setCursorPosition(0);  // shown from its start, as after typing nothing
    }
    else if (auto* box = qobject_cast<QPlainTextEdit*>(control))
        box->setPlainText(text);
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (auto* frame = qobject_cast<QGroupBox*>(control))
        frame->setTitle(text);
}
