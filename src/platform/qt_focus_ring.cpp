#include "platform/qt_focus_ring.hpp"

#include <QFocusEvent>
#include <QPainter>
#include <QTabBar>

#include "platform/qt_html_viewer.hpp"

namespace {

constexpr int kRingWidth = 2;

bool moved_by_keyboard(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::ShortcutFocusReason;
}

// A web page draws its own focus.
bool in_web_page(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget())
        if (qobject_cast<const HtmlViewer*>(widget))
            return true;
    return false;
}

// The part of the control that holds the focus: the tab in front, on the row
// of tabs.
QRect focus_area(const QWidget* control)
{
    if (const auto* tabs = qobject_cast<const QTabBar*>(control))
        return tabs->tabRect(tabs->currentIndex());
    return control->rect();
}

} // namespace

FocusRing::FocusRing(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("FocusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    for (QWidget* control : window->findChildren<QWidget*>())
        if (control->focusPolicy() != Qt::NoFocus && !in_web_page(control))
            control->installEventFilter(this);
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == target_ && event->type() == QEvent::Resize)
        follow();
    if (event->type() != QEvent::FocusIn)
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (moved_by_keyboard(reason))
        ring(static_cast<QWidget*>(watched));
    else if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
        ring(nullptr);
    return false;
}

void FocusRing::ring(QWidget* control)
{
    disconnect(tab_turned_);
    target_ = control;
    if (!control) {
        hide();
        return;
    }
    setParent(control);
    if (auto* tabs = qobject_cast<QTabBar*>(control))
        tab_turned_ = connect(tabs, &QTabBar::currentChanged, this, &FocusRing::follow);
    follow();
    show();
    raise();
}

void FocusRing::follow()
{
    if (target_ && geometry() != focus_area(target_))
        setGeometry(focus_area(target_));
}

void FocusRing::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor colour = palette().color(QPalette::Active, QPalette::Highlight);
    const QRect area = rect();
    painter.fillRect(area.left(), area.top(), area.width(), kRingWidth, colour);
    painter.fillRect(area.left(), area.bottom() - kRingWidth + 1, area.width(), kRingWidth, colour);
    painter.fillRect(area.left(), area.top(), kRingWidth, area.height(), colour);
    painter.fillRect(area.right() - kRingWidth + 1, area.top(), kRingWidth, area.height(), colour);
}
