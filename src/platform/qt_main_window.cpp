#include "platform/qt_main_window.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QScreen>
#include <QWindow>
#include <optional>

#include "host/charset.hpp"
#include "platform/qt_desktop_text.hpp"
#include "window/control_table.hpp"
#include "platform/qt_controls.hpp"
#include "platform/qt_html_viewer.hpp"

using window::Kind;

namespace {

// The frame a classic desktop draws around a fixed window, used for the
// client size until the window manager tells the real one.
const QMargins kAssumedFrame(3, 26, 3, 3);

// The default face at the size the control places were laid out for.
constexpr int kDefaultFontPx = 12;

}  // namespace

MainWindow::MainWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(to_desktop_text(gbk(window::window_caption())));
    setWindowIcon(QIcon(QStringLiteral(":/toolbox.png")));
    QFont base = QApplication::font();
    base.setPixelSize(kDefaultFontPx);
    setFont(base);
    build();
    fit_outer_size(kAssumedFrame);
}

MainWindow::~MainWindow() = default;

void MainWindow::build()
{
    std::optional<QPoint> page_offset;
    for (const window::ControlEntry& entry : window::control_table()) {
        QWidget* parent = entry.parent.empty() ? this : controls_.at(entry.parent);
        QWidget* widget = &make_control(entry, parent);
        controls_.emplace(entry.name, widget);

        if (entry.kind == Kind::TabControl)
            tabs_ = static_cast<TabControl*>(widget);
        if (entry.kind == Kind::TabPage) {
            tabs_->addTab(widget, to_desktop_text(gbk(entry.caption)));
            continue;
        }

        // Page children are measured from the tab control's outer corner.
        QPoint offset(0, 0);
        const window::ControlEntry* parent_entry = window::find_control(entry.parent);
        if (parent_entry && parent_entry->kind == Kind::TabPage) {
            if (!page_offset)
                page_offset = tabs_->page_offset();
            offset = *page_offset;
        }
        const window::Place& place = entry.place;
        widget->setGeometry(place.left - offset.x(), place.top - offset.y(), place.width,
                            place.height);
        if (!entry.visible)
            widget->hide();
        // A viewer's page loads when the viewer is first seen (the news page:
        // when its tab is first opened), not with the window.
        if (auto* viewer = qobject_cast<HtmlViewer*>(widget); viewer && !entry.address.empty())
            viewer->set_start_address(QUrl::fromUserInput(QString::fromStdString(entry.address)));
        connect_events(widget, entry.name);
    }
}

void MainWindow::connect_events(QWidget* widget, const std::string& name)
{
    if (auto* button = qobject_cast<WrappingButton*>(widget))
        connect(button, &QAbstractButton::clicked, this, [this, name] { emit control_activated(name); });
    else if (auto* label = qobject_cast<PressableLabel*>(widget))
        connect(label, &PressableLabel::pressed, this, [this, name] { emit control_activated(name); });
}

QWidget* MainWindow::control(std::string_view name) const
{
    auto it = controls_.find(name);
    return it == controls_.end() ? nullptr : it->second;
}

HtmlViewer* MainWindow::viewer(std::string_view name) const
{
    return qobject_cast<HtmlViewer*>(control(name));
}

bool MainWindow::select_page_of(std::string_view name)
{
    for (QWidget* widget = control(name); widget && widget != this;
         widget = widget->parentWidget()) {
        const int index = tabs_->indexOf(widget);
        if (index >= 0) {
            tabs_->setCurrentIndex(index);
            return true;
        }
    }
    return false;
}

void MainWindow::show_centred()
{
    tabs_->setCurrentIndex(0);
    centre();
    show();
    raise();
    activateWindow();
}

void MainWindow::fit_outer_size(const QMargins& frame)
{
    setFixedSize(window::kWindowWidth - frame.left() - frame.right(),
                 window::kWindowHeight - frame.top() - frame.bottom());
}

void MainWindow::centre()
{
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    move(area.x() + (area.width() - window::kWindowWidth) / 2,
         area.y() + (area.height() - window::kWindowHeight) / 2);
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The window manager's frame is known once it has taken the window in:
    // from then on the outer size is the described one.
    if (fitted_to_frame_ || !windowHandle())
        return;
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull())
        return;
    fitted_to_frame_ = true;
    if (frame != kAssumedFrame) {
        fit_outer_size(frame);
        centre();
    }
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!destroyed_) {
        destroyed_ = true;
        emit closing();
    }
    event->accept();
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc does not close the window and Enter does not move the focus.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}
