#include "platform/qt_picker_window.hpp"

#include <QAbstractListModel>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "companion/companion_texts.hpp"
#include "companion/picked_reply.hpp"
#include "library/library_index.hpp"
#include "library/library_window_texts.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_first_paint.hpp"

using library::ReplyId;

namespace {

constexpr int kWidth = 460;
constexpr int kPointerGap = 12;
constexpr int kNoteShownMs = 2500;
// The chat asks for the pasted text within moments of the Ctrl+V; the use
// stamp is saved after that, as saving it writes the whole library file.
constexpr int kStampAfterPasteMs = 1000;

// Rows of one height, as wide as the list, so that a long first line is
// elided: the list lays its rows out as wide as the widest one asks, and
// would scroll sideways instead.
class ListWideRows : public QStyledItemDelegate {
public:
    ListWideRows(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& /*option*/,
                   const QModelIndex& /*index*/) const override
    {
        return {0, height_};
    }

private:
    int height_;
};

} // namespace

// The rows of the picker: the found replies' first lines, made when shown.
// A row's reply is found through the library's index, in constant time.
class PickerRows : public QAbstractListModel {
public:
    void set(std::shared_ptr<const library::LibraryIndex> index, std::vector<ReplyId> ids)
    {
        beginResetModel();
        index_ = std::move(index);
        ids_ = std::move(ids);
        endResetModel();
    }
    const library::LibraryIndex* source() const { return index_.get(); }
    const std::vector<ReplyId>& ids() const { return ids_; }
    std::optional<ReplyId> id(int row) const
    {
        if (row < 0 || row >= static_cast<int>(ids_.size()))
            return std::nullopt;
        return ids_[row];
    }
    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(ids_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const std::optional<ReplyId> row = id(index.row());
        if (!row || role != Qt::DisplayRole || !index_)
            return {};
        const library::Reply* reply = index_->find(*row);
        return reply ? to_desktop_text(companion::picker_row(*reply)) : QVariant();
    }

private:
    std::shared_ptr<const library::LibraryIndex> index_;
    std::vector<ReplyId> ids_;
};

PickerWindow::PickerWindow(HostServices& host, library::LibraryService& library)
    : QWidget(nullptr), host_(host), library_(library), note_(std::make_unique<QLabel>())
{
    setObjectName("Picker");
    // On X a popup: it takes the keyboard while it shows, and the chat keeps
    // being the active window all along, so the reply is pasted where the
    // seller was typing. Wayland gives popups only to a window's own menus.
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    setWindowFlags(x11 ? Qt::Popup : Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(ui_text(library::kLibraryCaption));

    search_ = new QLineEdit;
    search_->setObjectName("search");
    search_->setPlaceholderText(ui_text(library::kSearchHint));
    search_->installEventFilter(this);
    rows_ = new PickerRows;
    rows_->setParent(this);
    list_ = new QListView;
    list_->setObjectName("rows");
    list_->setModel(rows_);
    list_->setUniformItemSizes(true);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setTextElideMode(Qt::ElideRight);
    const int row_height = list_->fontMetrics().height() + 4;
    list_->setItemDelegate(new ListWideRows(row_height, list_));
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setFixedHeight(companion::kPickerRows * row_height + 2 * list_->frameWidth());
    connect(list_, &QListView::clicked, this,
            [this](const QModelIndex& index) { pick(index.row()); });
    connect(search_, &QLineEdit::textChanged, this, [this] { refill(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(search_);
    layout->addWidget(list_);
    setFixedWidth(kWidth);

    note_->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    note_->setAttribute(Qt::WA_ShowWithoutActivating);
    note_->setObjectName("copiedNote");
    note_->setText(ui_text(companion::kCopiedNote));
    // Named as it reads, for whatever lists the windows on screen.
    note_->setWindowTitle(note_->text());
    note_->setMargin(8);

    stamp_timer_ = new QTimer(this);
    stamp_timer_->setSingleShot(true);
    stamp_timer_->setInterval(kStampAfterPasteMs);
    connect(stamp_timer_, &QTimer::timeout, this, [this] {
        save_stamp();
        make_ready();
        emit resting();
    });
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { save_stamp(); });
}

PickerWindow::~PickerWindow() = default;

void PickerWindow::open()
{
    // The last reply picked comes first.
    save_stamp();
    composing_ = false;
    note_->hide();
    {
        const QSignalBlocker quiet(search_);
        search_->clear();
    }
    refill();
    list_->scrollToTop();
    place_near_pointer();
    show();
    raise();
    activateWindow();
    search_->setFocus(Qt::PopupFocusReason);
    // Listed at once from the library as kept; a file another copy of the
    // program changed is looked at once the seller sees the picker, a large
    // one read in the background and listed once read.
    after_first_paint(*this, [this] {
        library_.when_current(host_, [this] {
            if (isVisible() && rows_->source() != library_.index().get())
                refill();
        });
    });
}

void PickerWindow::prepare()
{
    library_.when_current(host_, [this] {
        make_ready();
        emit resting();
    });
    create();
    place_near_pointer();
    // Drawn once out of sight: the style's and the font's first drawing
    // (glyphs rasterised, a Chinese font found) would otherwise hold up the
    // first key's picker.
    QImage sight(size(), QImage::Format_ARGB32_Premultiplied);
    render(&sight);
}

void PickerWindow::make_ready()
{
    std::shared_ptr<const library::LibraryIndex> index = library_.index();
    if (index == ready_index_)
        return;
    ready_rows_ = companion::picker_matches(index->library(), index->search(), {});
    ready_index_ = std::move(index);
}

void PickerWindow::place_near_pointer()
{
    adjustSize();
    const QPoint pointer = QCursor::pos();
    const QScreen* screen = QGuiApplication::screenAt(pointer);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect room = screen->availableGeometry();
    QRect place(pointer + QPoint(kPointerGap, kPointerGap), size());
    // Kept whole on the screen: above or left of the pointer near an edge.
    if (place.right() > room.right())
        place.moveRight(std::max(room.left(), pointer.x() - kPointerGap));
    if (place.bottom() > room.bottom())
        place.moveBottom(std::max(room.top(), pointer.y() - kPointerGap));
    move(place.topLeft());
}

void PickerWindow::refill()
{
    const Text query = from_desktop_text(search_->text());
    if (query.empty()) {
        // What the picker opens with: made ready while it was hidden.
        make_ready();
        if (rows_->source() != ready_index_.get() || rows_->ids() != ready_rows_)
            rows_->set(ready_index_, ready_rows_);
    } else {
        std::shared_ptr<const library::LibraryIndex> index = library_.index();
        std::vector<ReplyId> found =
            companion::picker_matches(index->library(), index->search(), query);
        rows_->set(std::move(index), std::move(found));
    }
    if (rows_->rowCount({}) > 0)
        list_->setCurrentIndex(rows_->index(0));
}

void PickerWindow::pick(int row)
{
    const std::optional<ReplyId> id = rows_->id(row);
    if (!id || !isVisible())
        return;
    // Shown in the big box and copied as its button does, placeholders
    // filled; pasted; and stamped as used once the paste has gone through.
    save_stamp();
    library_.show_and_copy(host_, *id);
    hide();
    unstamped_ = id;
    stamp_timer_->start();
    emit picked();
}

void PickerWindow::save_stamp()
{
    stamp_timer_->stop();
    if (const std::optional<ReplyId> id = std::exchange(unstamped_, std::nullopt))
        library_.stamp_used(host_, *id);
}

void PickerWindow::dismiss()
{
    if (!isVisible())
        return;
    hide();
    emit dismissed();
}

void PickerWindow::show_copied_note()
{
    note_->adjustSize();
    note_->move(pos());
    note_->show();
    QTimer::singleShot(kNoteShownMs, note_.get(), &QWidget::hide);
}

bool PickerWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != search_)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::InputMethod) {
        composing_ = !static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty();
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: QCoreApplication::sendEvent(list_, event); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The input method commits its candidate with it.
        if (composing_)
            return false;
        pick(list_->currentIndex().row());
        return true;
    case Qt::Key_Escape: dismiss(); return true;
    default: return false;
    }
}

void PickerWindow::closeEvent(QCloseEvent* event)
{
    // A popup is closed by a click outside it.
    QWidget::closeEvent(event);
    emit dismissed();
}

void PickerWindow::hideEvent(QHideEvent* event)
{
    // With no other window active, the search field would keep the focus of
    // the hidden picker, and its cursor would blink on unseen, waking the
    // program twice a second while it waits in the tray.
    search_->clearFocus();
    QWidget::hideEvent(event);
}

void PickerWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A picker that is a window of its own closes when another window is
    // chosen, as a popup does.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() &&
        !windowFlags().testFlag(Qt::Popup))
        dismiss();
}
