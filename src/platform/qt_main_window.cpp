#include "platform/qt_main_window.hpp"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QScreen>
#include <QShortcut>
#include <QTabBar>
#include <QTimer>
#include <QWindow>
#include <optional>
#include <utility>
#include <vector>

#include "host/charset.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_focus_ring.hpp"
#include "platform/qt_frame_extents.hpp"
#include "window/control_table.hpp"
#include "platform/qt_controls.hpp"
#include "platform/qt_html_viewer.hpp"

using window::Kind;

namespace {

// The frame a classic desktop draws around a fixed window, used for the
// client size until the window manager tells the real one.
const QMarginsF kAssumedFrame(3, 26, 3, 3);

// The face for Chinese text and its size for every control without a size
// of its own. Places were laid out for a face whose Latin letters and digits
// are half as wide as a Chinese character; this face's are wider, and at the
// size of the layout a promotion code or "Lisora减肥操" ran past its box.
// One pixel less lets every caption fit its control.
constexpr char kChineseFace[] = "WenQuanYi Micro Hei";
constexpr int kCaptionFontPx = window::kLayoutFontPx - 1;

// A Wayland compositor places every window itself: a client cannot.
bool can_place_itself()
{
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace

MainWindow::MainWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("MainWindow"));
    setWindowTitle(to_desktop_text(gbk(window::window_caption())));
    setWindowIcon(QIcon(QStringLiteral(":/toolbox.png")));
    QFont base = QApplication::font();
    base.setFamilies({QString::fromLatin1(kChineseFace)});
    base.setPixelSize(kCaptionFontPx);
    setFont(base);
    build();
    order_tab_chain();
    add_page_keys();
    add_menu_key();
    new FocusRing(this);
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
        if (const int covered = window::covered_right_end(entry); covered > 0)
            widget->setContentsMargins(0, 0, covered, 0);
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
        connect(button, &QAbstractButton::clicked, this,
                [this, name] { emit control_activated(name); });
    else if (auto* label = qobject_cast<PressableLabel*>(widget))
        connect(label, &PressableLabel::pressed, this,
                [this, name] { emit control_activated(name); });
}

void MainWindow::order_tab_chain()
{
    // Tab goes from the row of tabs through the page in front, in the order
    // of the description, then on to the big box on the right.
    std::vector<QWidget*> chain{tabs_->tabBar()};
    std::vector<QWidget*> on_window;
    for (const window::ControlEntry& entry : window::control_table()) {
        QWidget* widget = controls_.at(entry.name);
        if (entry.kind == Kind::TabControl || !(widget->focusPolicy() & Qt::TabFocus))
            continue;
        (entry.parent.empty() ? on_window : chain).push_back(widget);
    }
    chain.insert(chain.end(), on_window.begin(), on_window.end());
    for (std::size_t i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
}

void MainWindow::add_page_keys()
{
    const std::pair<QKeySequence, int> keys[] = {
        {QKeySequence(Qt::CTRL | Qt::Key_Tab), 1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1},
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1},
        {QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1},
    };
    for (const auto& [sequence, step] : keys) {
        auto* shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this, [this, step = step] { turn_page(step); });
    }
}

void MainWindow::add_menu_key()
{
    // Shift+F10 opens the menu of the control in focus, as the Menu key does:
    // the window hands it the same request the Menu key makes.
    auto* shortcut = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    connect(shortcut, &QShortcut::activated, this, [this] {
        QWindow* window = windowHandle();
        if (!window)
            return;
        const QPoint at = window->mapFromGlobal(QCursor::pos());
        QContextMenuEvent request(QContextMenuEvent::Keyboard, at, QCursor::pos());
        QCoreApplication::sendEvent(window, &request);
    });
}

void MainWindow::turn_page(int step)
{
    const int count = tabs_->count();
    tabs_->setCurrentIndex(((tabs_->currentIndex() + step) % count + count) % count);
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
    windowHandle()->installEventFilter(this);
    raise();
    activateWindow();
}

void MainWindow::fit_outer_size(const QMarginsF& frame)
{
    // The frame is in the window's units, which need not be whole at a scale
    // above 1; the nearest whole client size gives the described outer size
    // to a device pixel.
    setFixedSize(qRound(window::kWindowWidth - frame.left() - frame.right()),
                 qRound(window::kWindowHeight - frame.top() - frame.bottom()));
    fit_to_bottom_edge();
}

void MainWindow::fit_to_bottom_edge()
{
    for (const window::ControlEntry& entry : window::control_table()) {
        if (!window::reaches_bottom_edge(entry))
            continue;
        QWidget* widget = controls_.at(entry.name);
        widget->resize(widget->width(), height() - widget->y());
    }
}

void MainWindow::fit_to_frame()
{
    if (fitted_to_frame_ || !windowHandle())
        return;
    // The window manager's own figure in device pixels where it gives one:
    // Qt rounds the frame to whole units of the scaled window.
    const std::optional<QMargins> extents = x11_frame_extents(winId());
    const QMarginsF frame = extents ? QMarginsF(*extents) / devicePixelRatioF()
                                    : QMarginsF(windowHandle()->frameMargins());
    if (frame.isNull())
        return;
    fitted_to_frame_ = true;
    fit_outer_size(frame);
    centre();
}

void MainWindow::centre()
{
    if (!can_place_itself())
        return;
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
    fit_to_frame();
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The window manager's frame is known once it has taken the window in,
    // by its first move or, when it puts the window where it asked to be,
    // by the time the window is first exposed.
    if (watched == windowHandle() && event->type() == QEvent::Expose)
        fit_to_frame();
    return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (event->spontaneous() && !destroyed_ && close_hides_ && close_hides_()) {
        event->ignore();
        hide();
        emit hidden_by_close();
        return;
    }
    if (!destroyed_) {
        destroyed_ = true;
        emit closing();
    }
    event->accept();
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc does not close the window and Enter does not move the focus (a
    // focused hyperlink takes Enter before it gets here).
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return;
    default: QWidget::keyPressEvent(event);
    }
}
