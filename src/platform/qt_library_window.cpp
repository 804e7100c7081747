#include "platform/qt_library_window.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "library/library_choices.hpp"
#include "library/library_store.hpp"
#include "library/library_window_texts.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_fetch_helper.hpp"
#include "platform/qt_pack_file_dialog.hpp"
#include "platform/qt_reply_editor.hpp"
#include "platform/qt_reply_list_model.hpp"
#include "platform/qt_team_fetching.hpp"
#include "team/team_texts.hpp"

using library::ReplyId;

namespace {

constexpr int kGroupRole = Qt::UserRole;
constexpr int kAllGroupsRow = 0;
constexpr int kNoteShownMs = 5000;

} // namespace

LibraryWindow::LibraryWindow(QWidget* parent, HostServices& host, library::LibraryService& library,
                             TeamFetching& team_fetching)
    : QDialog(parent), host_(host), choose_file_([&host](QWidget* parent, bool saving) {
          return choose_pack_file(parent, host, saving);
      }),
      write_(server_write_through_helper(host.program_directory())), library_(library),
      team_fetching_(team_fetching)
{
    setObjectName("LibraryWindow");
    setWindowTitle(ui_text(library::kLibraryCaption));
    build();
    show_team_news();
    connect(&team_fetching_, &TeamFetching::told_changed, this, [this] { show_team_news(); });
}

LibraryWindow::~LibraryWindow() = default;

void LibraryWindow::build()
{
    // The search field first: it has the focus when the window opens.
    search_ = new QLineEdit;
    search_->setObjectName("search");
    search_->setPlaceholderText(ui_text(library::kSearchHint));
    search_->installEventFilter(this);
    groups_ = new QListWidget;
    groups_->setObjectName("groups");
    groups_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    groups_->setMaximumWidth(160);
    replies_ = new QListView;
    replies_->setObjectName("replies");
    // Rows of one height: the view lays out only the rows it shows.
    replies_->setUniformItemSizes(true);
    replies_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Several replies may be picked, to be copied into the seller's own
    // groups at once; the others act on the current one.
    replies_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    shown_ = new ReplyListModel(this);
    replies_->setModel(shown_);
    close_after_use_ = new QCheckBox(ui_text(library::kCloseAfterUse));
    loading_ = new QLabel(ui_text(library::kLoadingLine));
    loading_->setObjectName("loading");
    loading_->hide();
    note_ = new QLabel;
    note_->setObjectName("note");
    note_timer_ = new QTimer(this);
    note_timer_->setSingleShot(true);
    connect(note_timer_, &QTimer::timeout, note_, &QLabel::clear);
    team_news_ = new QLabel;
    team_news_->setObjectName("teamNews");
    team_news_->setWordWrap(true);

    connect(groups_, &QListWidget::itemSelectionChanged, this, [this] { fill_replies(); });
    connect(search_, &QLineEdit::textChanged, this, [this] { fill_replies(); });
    connect(search_, &QLineEdit::returnPressed, this, [this] { use_current(); });
    connect(replies_, &QListView::activated, this, [this] { use_current(); });
    connect(replies_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { offer_actions(); });
    connect(replies_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { offer_actions(); });
    connect(close_after_use_, &QCheckBox::toggled, this,
            [this](bool on) { library_.set_close_after_use(host_, on); });

    struct Action {
        std::string_view caption;
        void (LibraryWindow::*run)();
    };
    const Action reply_actions[] = {
        {library::kUseButton, &LibraryWindow::use_current},
        {library::kAddButton, &LibraryWindow::add_reply},
        {library::kEditButton, &LibraryWindow::edit_current},
        {library::kDeleteButton, &LibraryWindow::delete_current},
        {library::kUndoDeleteButton, &LibraryWindow::undo_delete},
        {library::kMoveButton, &LibraryWindow::move_current_to_group},
        {library::kShowHiddenButton, &LibraryWindow::show_hidden},
        {library::kAddGroupButton, &LibraryWindow::add_group},
        {library::kRenameGroupButton, &LibraryWindow::rename_group},
        {library::kDeleteGroupButton, &LibraryWindow::delete_group},
        {library::kExportButton, &LibraryWindow::export_pack},
        {library::kImportButton, &LibraryWindow::import_pack},
        {library::kCopyToOwnButton, &LibraryWindow::copy_to_own},
        {team::kPublishButton, &LibraryWindow::publish_to_team},
        {team::kSubscribeButton, &LibraryWindow::subscribe_to_teams},
    };
    auto* actions = new QVBoxLayout;
    auto add_button = [&](std::string_view caption, const std::function<void()>& run) {
        auto* button = new QPushButton(ui_text(caption));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, run);
        actions->addWidget(button);
        if (caption == library::kUndoDeleteButton)
            undo_ = button;
        buttons_[caption] = button;
    };
    for (const Action& action : reply_actions)
        add_button(action.caption, [this, run = action.run] { (this->*run)(); });
    add_button(library::kUpButton, [this] { move_current_by(-1); });
    add_button(library::kDownButton, [this] { move_current_by(1); });
    actions->addStretch();

    auto* list = new QVBoxLayout;
    list->addWidget(search_);
    list->addWidget(loading_);
    list->addWidget(replies_);
    list->addWidget(close_after_use_);
    list->addWidget(note_);
    list->addWidget(team_news_);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(groups_);
    layout->addLayout(list, 1);
    layout->addLayout(actions);
    resize(760, 460);
}

void LibraryWindow::open_library()
{
    {
        const QSignalBlocker block(close_after_use_);
        close_after_use_->setChecked(library_.close_after_use(host_));
    }
    // Set, not cleared: a field just opened has no typing of its own to undo.
    search_->setText(QString());
    note_->clear();
    // A large library is read in the background: the window shows at once,
    // saying so, and lists it (found by what was typed meanwhile) once read.
    library_.when_current(host_, [this] { loaded(); });
    loading_->setVisible(library_.loading());
    show();
    raise();
    activateWindow();
    search_->setFocus();
    if (!library_.loading() && library_.file_unreadable())
        tell_unreadable_file();
}

void LibraryWindow::loaded()
{
    const bool waited = loading_->isVisible();
    loading_->hide();
    reload();
    if (waited && library_.file_unreadable())
        tell_unreadable_file();
}

void LibraryWindow::tell_unreadable_file()
{
    tell_seller(
        this, to_desktop_text(library::unreadable_library_message(library::library_folder(host_))));
}

void LibraryWindow::reload()
{
    fill_groups();
    undo_->setEnabled(library_.can_undo_deletion());
}

void LibraryWindow::fill_groups()
{
    std::vector<int> chosen_rows; // kept across the refill
    for (const QListWidgetItem* item : groups_->selectedItems())
        chosen_rows.push_back(groups_->row(item));
    const QSignalBlocker block(groups_);
    groups_->clear();
    groups_->addItem(ui_text(library::kAllGroups));
    for (std::size_t g = 0; g < library().groups().size(); ++g) {
        auto* item = new QListWidgetItem(to_desktop_text(library().groups()[g].name), groups_);
        item->setData(kGroupRole, static_cast<qulonglong>(g));
    }
    for (int row : chosen_rows)
        if (row < groups_->count())
            groups_->item(row)->setSelected(true);
    if (groups_->selectedItems().isEmpty())
        groups_->item(kAllGroupsRow)->setSelected(true);
    fill_replies();
}

std::vector<std::size_t> LibraryWindow::chosen_groups() const
{
    std::vector<std::size_t> picked;
    for (int row = 1; row < groups_->count(); ++row)
        if (groups_->item(row)->isSelected())
            picked.push_back(groups_->item(row)->data(kGroupRole).toULongLong());
    return library::groups_meant(library(), picked, groups_->item(kAllGroupsRow)->isSelected());
}

void LibraryWindow::fill_replies()
{
    if (library_.loading())
        return;
    const std::optional<ReplyId> current = current_reply();
    std::shared_ptr<const library::LibraryIndex> index = library_.index();
    std::vector<ReplyId> found = index->filter(from_desktop_text(search_->text()), chosen_groups());
    shown_->show(std::move(index), std::move(found));
    // With a new search the best match is the one Enter uses.
    const int row = current ? shown_->row_of(*current) : -1;
    if (shown_->rowCount() > 0)
        replies_->setCurrentIndex(shown_->index(std::max(row, 0)));
    offer_actions();
}

std::vector<ReplyId> LibraryWindow::chosen_replies() const
{
    std::vector<ReplyId> chosen;
    QModelIndexList rows = replies_->selectionModel()->selectedIndexes();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    for (const QModelIndex& row : rows)
        chosen.push_back(shown_->id_at(row.row()));
    return chosen;
}

void LibraryWindow::offer_actions()
{
    if (groups_->count() == 0)
        return;
    const library::Offered offer =
        library::offered(library(), current_reply(), chosen_replies(), chosen_groups());
    const std::pair<std::string_view, bool> enabled[] = {
        {library::kEditButton, offer.change_reply},
        {library::kDeleteButton, offer.change_reply},
        {library::kMoveButton, offer.change_reply},
        {library::kUpButton, offer.change_reply},
        {library::kDownButton, offer.change_reply},
        {library::kAddButton, offer.add_reply},
        {library::kRenameGroupButton, offer.change_group},
        {library::kDeleteGroupButton, offer.change_group},
        {library::kCopyToOwnButton, offer.copy_to_own},
    };
    for (const auto& [caption, on] : enabled)
        buttons_.at(caption)->setEnabled(on);
}

std::optional<ReplyId> LibraryWindow::current_reply() const
{
    const QModelIndex current = replies_->currentIndex();
    if (!current.isValid())
        return std::nullopt;
    return shown_->id_at(current.row());
}

void LibraryWindow::changed(const library::ChangeOutcome& outcome)
{
    if (!outcome.saved)
        tell_not_saved();
    else if (!outcome.note.empty())
        note(to_desktop_text(outcome.note));
    reload();
    if (const int row = outcome.reply ? shown_->row_of(*outcome.reply) : -1; row >= 0)
        replies_->setCurrentIndex(shown_->index(row));
}

void LibraryWindow::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Z that no control took for itself: the list and the buttons leave
    // it to the window; the search field only when it has no typing to undo
    // (see eventFilter).
    if (event->matches(QKeySequence::Undo)) {
        undo_delete();
        return;
    }
    QDialog::keyPressEvent(event);
}

void LibraryWindow::note(const QString& text)
{
    note_->setText(text);
    note_timer_->start(kNoteShownMs);
}

bool LibraryWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The search field takes Ctrl+Z for its own typing; with none to undo,
    // it undoes a deletion.
    if (watched == search_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Undo) &&
        !search_->isUndoAvailable()) {
        undo_delete();
        return true;
    }
    // Up and Down in the search field walk the list it filters.
    if (watched == search_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && shown_->rowCount() > 0) {
            const int row =
                std::clamp(replies_->currentIndex().row() + (key == Qt::Key_Down ? 1 : -1), 0,
                           shown_->rowCount() - 1);
            replies_->setCurrentIndex(shown_->index(row));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LibraryWindow::tell_not_saved()
{
    tell_seller(this, to_desktop_text(library_.not_saved_message(host_)));
}
