#include "platform/qt_material_window.hpp"

#include <QCheckBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <numeric>

#include "library/library_store.hpp"
#include "library/search_key.hpp"
#include "material/material_paths.hpp"
#include "material/material_texts.hpp"
#include "material/material_window_texts.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_drag_when_ready.hpp"
#include "platform/qt_picture_strip.hpp"
#include "platform/qt_post_list_model.hpp"
#include "platform/qt_thumbnails.hpp"
#include "team/subscription.hpp"

namespace {

constexpr int kNoteShownMs = 5000;
// A post she stays on this long gets its drag copies made ahead; one passed
// over with the arrow keys does not, since each copy decodes and writes a
// whole photo.
constexpr int kDragCopiesAfterMs = 400;

QString file_system_name(const Text& path)
{
    return QFile::decodeName(path.c_str());
}

} // namespace

MaterialWindow::MaterialWindow(QWidget* parent, HostServices& host)
    : QDialog(parent), host_(host),
      store_(material::material_folder(library::library_folder(host))),
      choose_files_([](QWidget* parent) {
          return QFileDialog::getOpenFileNames(parent, ui_text(material::kChooseFilesCaption),
                                               QString(), ui_text(material::kPictureFilesFilter));
      }),
      choose_folder_([](QWidget* parent) {
          return QFileDialog::getExistingDirectory(parent, ui_text(material::kChooseFolderCaption));
      }),
      choose_pack_([](QWidget* parent, bool saving) {
          const QString filter = ui_text(material::kPackFilesFilter);
          if (!saving)
              return QFileDialog::getOpenFileName(parent, ui_text(material::kImportPackButton),
                                                  QString(), filter);
          QString path = QFileDialog::getSaveFileName(
              parent, ui_text(material::kExportPackButton),
              QDir::home().filePath(ui_text(material::kPackDefaultName)), filter);
          const QString suffix = '.' + ui_text(material::kPackSuffix);
          if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
              path += suffix;
          return path;
      })
{
    setObjectName("MaterialWindow");
    setWindowTitle(ui_text(material::kMaterialCaption));
    setAcceptDrops(true);
    const Text folder = material::material_folder(library::library_folder(host));
    thumbnails_ =
        new Thumbnails(this, file_system_name(material::pictures_folder_path(folder)),
                       file_system_name(folder + "/" + Text(material::kThumbnailsFolderName)));
    store_.on_saved([this](const Text& failure) {
        if (!failure.empty())
            tell(to_desktop_text(failure));
        thumbnails_->retry_failed();
        fill();
    });
    build();
}

MaterialWindow::~MaterialWindow() = default;

void MaterialWindow::build()
{
    // The search field first: it has the focus when the window opens.
    search_ = new QLineEdit;
    search_->setObjectName("search");
    search_->setPlaceholderText(ui_text(material::kMaterialSearchHint));
    search_->installEventFilter(this);
    auto* posts = new DragWhenReady<QListView>;
    posts->set_ready([this](const std::function<void()>& go) { return drag_ready(false, go); });
    posts_ = posts;
    posts_->setObjectName("posts");
    // Rows of one height: the view lays out only the rows it shows.
    posts_->setUniformItemSizes(true);
    posts_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Several posts may be chosen for a pack.
    posts_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    posts_->setDragEnabled(true);
    posts_->setDragDropMode(QAbstractItemView::DragOnly);
    shown_ = new PostListModel(this, [this](const material::Post& post, const auto& places) {
        return drag_copies(post, places);
    });
    posts_->setModel(shown_);
    posts_->setItemDelegate(new PostRowDelegate(this, *shown_, *thumbnails_));
    strip_ = new PictureStrip(
        this,
        [this](const std::vector<std::size_t>& places) {
            const material::Post* post = current_post();
            return post ? picture_files_data(drag_copies(*post, places)) : nullptr;
        },
        [this](const std::vector<std::size_t>& places, std::size_t before) {
            move_pictures(places, before);
        });
    strip_->set_ready([this](const std::function<void()>& go) { return drag_ready(true, go); });
    strip_->setObjectName("pictures");
    strip_->setIconSize({Thumbnails::kSide, Thumbnails::kSide});
    // Cells of one size: a thumbnail still being made takes its place.
    strip_->setGridSize(
        {Thumbnails::kSide + 8, Thumbnails::kSide + strip_->fontMetrics().height() + 8});
    strip_->setFixedHeight(strip_->gridSize().height() + 2 * strip_->frameWidth() +
                           strip_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
    rewrite_ = new QCheckBox(ui_text(material::kRewriteCheck));
    rewrite_->setObjectName("rewrite");
    note_ = new QLabel(ui_text(material::kDropHint));
    note_->setObjectName("note");
    note_->setWordWrap(true);
    // Plain text: a post's first words are shown as they are.
    note_->setTextFormat(Qt::PlainText);
    undo_ = new QPushButton(ui_text(material::kUndoDeleteButton));
    undo_->setObjectName("undoDelete");
    undo_->setAutoDefault(false);
    undo_->hide();
    connect(undo_, &QPushButton::clicked, this, [this] { undo_delete(); });
    note_timer_ = new QTimer(this);
    note_timer_->setSingleShot(true);
    connect(note_timer_, &QTimer::timeout, this,
            [this] { note_->setText(ui_text(material::kDropHint)); });
    drag_copies_timer_ = new QTimer(this);
    drag_copies_timer_->setSingleShot(true);
    connect(drag_copies_timer_, &QTimer::timeout, this, [this] { prepare_drag_copies(); });

    connect(search_, &QLineEdit::textChanged, this, [this] { fill(); });
    connect(search_, &QLineEdit::returnPressed, this, [this] { copy_text(); });
    connect(posts_, &QListView::activated, this, [this] { copy_text(); });
    connect(posts_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { current_changed(); });
    connect(strip_, &QListWidget::currentRowChanged, this, [this] {
        copy_picture_->setText(ui_text(material::kCopyPictureButton) + ' ' +
                               QString::number(chosen_picture() + 1));
    });
    connect(thumbnails_, &Thumbnails::ready, this, [this] {
        posts_->viewport()->update();
        fill_strip();
    });

    struct Action {
        std::string_view caption;
        const char* name;
        void (MaterialWindow::*run)();
        bool needs_picture = false; // usable only with a post of pictures
    };
    const auto make_button = [this](const Action& action) {
        auto* button = new QPushButton(ui_text(action.caption));
        button->setObjectName(action.name);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, run = action.run] { (this->*run)(); });
        return button;
    };
    auto* top = new QHBoxLayout;
    top->addWidget(search_, 1);
    for (const Action& action : {
             Action{material::kNewFromClipboardButton, "newPost",
                    &MaterialWindow::new_post_from_clipboard},
             Action{material::kNewFromFilesButton, "newFromFiles",
                    &MaterialWindow::new_post_from_files},
             Action{material::kExportPackButton, "exportPack", &MaterialWindow::export_pack},
             Action{material::kImportPackButton, "importPack", &MaterialWindow::import_pack},
         })
        top->addWidget(make_button(action));

    // What the chosen post offers, in one row: a new use of a post is a row
    // here.
    const Action post_actions[] = {
        {material::kCopyTextButton, "copyText", &MaterialWindow::copy_text},
        {material::kCopyPictureButton, "copyPicture", &MaterialWindow::copy_picture, true},
        {material::kStampButton, "stamp", &MaterialWindow::stamp, true},
        {material::kSaveAllButton, "saveAll", &MaterialWindow::save_all},
        {material::kDeletePostButton, "deletePost", &MaterialWindow::delete_current},
    };
    auto* uses = new QHBoxLayout;
    for (const Action& action : post_actions) {
        QPushButton* button = make_button(action);
        (action.needs_picture ? picture_buttons_ : post_buttons_).push_back(button);
        uses->addWidget(button);
        if (action.run == &MaterialWindow::copy_text)
            uses->addWidget(rewrite_);
        if (action.run == &MaterialWindow::copy_picture)
            copy_picture_ = button;
        if (action.run == &MaterialWindow::delete_current)
            delete_ = button;
    }
    uses->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(posts_, 1);
    layout->addWidget(strip_);
    layout->addLayout(uses);
    auto* status = new QHBoxLayout;
    status->addWidget(note_, 1);
    status->addWidget(undo_);
    layout->addLayout(status);
    resize(720, 560);
}

void MaterialWindow::open_material()
{
    if (store_.load() == material::PostsState::Damaged)
        tell(to_desktop_text(store_.change_message(material::PostChange::FileDamaged)));
    // Set, not cleared: a field just opened has no typing of its own to undo.
    search_->setText(QString());
    show_team_posts();
    show();
    raise();
    activateWindow();
    search_->setFocus();
}

void MaterialWindow::show_team_posts()
{
    team_posts_ = team::team_posts(team::read_subscriptions(host_), library::library_folder(host_));
    fill();
}

void MaterialWindow::fill()
{
    const material::Post* before = current_post();
    const std::optional<std::uint64_t> current =
        before ? std::optional(before->number) : std::nullopt;
    const Text current_team = before ? shown_->team_at(posts_->currentIndex().row()) : Text();
    const Text query = from_desktop_text(search_->text());
    std::vector<material::Post> found;
    for (const std::uint64_t number : store_.search(query))
        found.push_back(*store_.find(number));
    // The teams' posts after hers, found by the same words.
    std::vector<Text> teams(found.size());
    const std::vector<std::string> words = library::query_words(query);
    for (const team::TeamPost& shown : team_posts_)
        if (library::search_rank(library::make_search_key(Text(), shown.post.text), words)) {
            found.push_back(shown.post);
            teams.push_back(shown.team);
        }
    shown_->show(std::move(found), std::move(teams));
    const int row = current ? shown_->row_of(*current, current_team) : -1;
    if (shown_->rowCount() > 0)
        posts_->setCurrentIndex(shown_->index(std::max(row, 0)));
    current_changed();
}

const material::Post* MaterialWindow::current_post() const
{
    const QModelIndex current = posts_->currentIndex();
    return current.isValid() ? &shown_->post_at(current.row()) : nullptr;
}

bool MaterialWindow::current_is_team_post() const
{
    const QModelIndex current = posts_->currentIndex();
    return current.isValid() && !shown_->team_at(current.row()).empty();
}

void MaterialWindow::current_changed()
{
    const material::Post* post = current_post();
    for (QPushButton* button : post_buttons_)
        button->setEnabled(post != nullptr);
    for (QPushButton* button : picture_buttons_)
        button->setEnabled(post && !post->pictures.empty());
    delete_->setEnabled(post && !current_is_team_post());
    // The same post listed again (after a save) keeps its chosen picture.
    const bool same = post && strip_post_ && strip_post_->number == post->number &&
                      strip_post_->pictures == post->pictures;
    if (post)
        strip_post_ = *post;
    else
        strip_post_.reset();
    if (same) {
        fill_strip();
        return;
    }
    strip_->clear();
    fill_strip();
    if (strip_->count() > 0)
        strip_->setCurrentRow(0);
    else
        copy_picture_->setText(ui_text(material::kCopyPictureButton));
    if (post)
        drag_copies_timer_->start(kDragCopiesAfterMs);
    else
        drag_copies_timer_->stop();
}

void MaterialWindow::prepare_drag_copies()
{
    // Made ahead, so that a drag finds them ready.
    if (const material::Post* post = current_post()) {
        std::vector<std::size_t> every(post->pictures.size());
        std::iota(every.begin(), every.end(), 0);
        drag_copies_.prepare(drag_jobs(*post, every));
    }
}

void MaterialWindow::fill_strip()
{
    const material::Post* post = current_post();
    if (!post)
        return;
    for (std::size_t i = 0; i < post->pictures.size(); ++i) {
        const QPixmap thumbnail = thumbnails_->find(post->pictures[i]);
        if (static_cast<int>(i) >= strip_->count())
            new QListWidgetItem(QString::number(i + 1), strip_);
        if (!thumbnail.isNull())
            strip_->item(static_cast<int>(i))->setIcon(QIcon(thumbnail));
    }
}

std::size_t MaterialWindow::chosen_picture() const
{
    return static_cast<std::size_t>(std::max(strip_->currentRow(), 0));
}

void MaterialWindow::note(const QString& text)
{
    note_->setText(text);
    note_timer_->start(kNoteShownMs);
}

void MaterialWindow::tell(const QString& text)
{
    // Plain text: a file's name is shown as it is.
    QMessageBox box(QMessageBox::Information, windowTitle(), text, QMessageBox::Ok, this);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void MaterialWindow::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+Z that no control took for itself; the search field leaves it
    // when it has no typing to undo (eventFilter).
    if (event->matches(QKeySequence::Undo)) {
        undo_delete();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool MaterialWindow::eventFilter(QObject* watched, QEvent* event)
{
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
                std::clamp(posts_->currentIndex().row() + (key == Qt::Key_Down ? 1 : -1), 0,
                           shown_->rowCount() - 1);
            posts_->setCurrentIndex(shown_->index(row));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void MaterialWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // The window's own pictures dragged out and back are no new post.
    if (event->source() == nullptr && !local_files(*event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MaterialWindow::dropEvent(QDropEvent* event)
{
    std::vector<NewPicture> pictures;
    for (const QString& file : local_files(*event->mimeData()))
        pictures.push_back({file, {}});
    event->acceptProposedAction();
    make_post(QString(), pictures);
}
