// What the material window's buttons and drops do: make a post, use the
// chosen one, delete it. The window's building, listing and keys are in
// qt_material_window.cpp.
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <algorithm>
#include <iterator>
#include <numeric>
#include <ctime>
#include <variant>

#include "journal/journal.hpp"
#include "material/material_texts.hpp"
#include "material/picture_order.hpp"
#include "material/material_window_texts.hpp"
#include "platform/qt_background.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_material_window.hpp"
#include "platform/qt_picture_copy.hpp"
#include "platform/qt_picture_export.hpp"
#include "platform/qt_picture_reader.hpp"
#include "platform/qt_picture_strip.hpp"
#include "platform/qt_post_list_model.hpp"
#include "platform/qt_stamp_dialog.hpp"

namespace {

using Checked = std::variant<material::CheckedPicture, material::PictureRefusal>;

// A file as the library takes it: its bytes when they pass the checks and
// decode whole.
Checked checked_file(const QString& file)
{
    Checked checked = material::read_picture_file(QFile::encodeName(file).toStdString());
    if (const auto* picture = std::get_if<material::CheckedPicture>(&checked))
        if (const DecodedPicture decoded = decode_picture_bytes(picture->bytes); decoded.refusal)
            return *decoded.refusal;
    return checked;
}

// A note naming the post by its first words: 已删除素材“新品到货…”。
QString named_note(std::string_view before, const material::Post& post)
{
    constexpr qsizetype kWords = 12;
    const QString first = to_desktop_text(post.text).trimmed().section('\n', 0, 0).trimmed();
    const QString words = first.isEmpty()          ? ui_text(material::kPicturesOnlyPost)
                          : first.size() <= kWords ? first
                                                   : first.left(kWords) + QChar(0x2026);
    return ui_text(before) + words + ui_text(material::kPostNamedAfter);
}

QString refused_line(const QString& name, const Text& why)
{
    return name + ui_text(material::kRefusedFileSeparator) + to_desktop_text(why);
}

} // namespace

QString MaterialWindow::stored_path(const std::string& name) const
{
    return QFile::decodeName(store_.picture_path(name).c_str());
}

void MaterialWindow::new_post_from_clipboard()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data && !local_files(*data).isEmpty()) {
        std::vector<NewPicture> files;
        for (const QString& file : local_files(*data))
            files.push_back({file, {}});
        make_post(QString(), files);
        return;
    }
    const QImage image =
        data && data->hasImage() ? qvariant_cast<QImage>(data->imageData()) : QImage();
    const QString text = data && data->hasText() ? data->text() : QString();
    if (image.isNull() && text.trimmed().isEmpty()) {
        note(ui_text(material::kNothingToPost));
        return;
    }
    std::vector<NewPicture> pictures;
    if (!image.isNull())
        pictures.push_back({QString(), image});
    make_post(text, pictures);
}

void MaterialWindow::new_post_from_files()
{
    std::vector<NewPicture> files;
    for (const QString& file : choose_files_(this))
        files.push_back({file, {}});
    if (!files.empty())
        make_post(QString(), files);
}

void MaterialWindow::make_post(const QString& text, const std::vector<NewPicture>& pictures)
{
    // Refused before a file is read: nothing of the library changes.
    if (pictures.size() > material::kMaxPicturesPerPost) {
        tell(to_desktop_text(store_.change_message(material::PostChange::TooManyPictures)));
        return;
    }
    using Outcomes = std::vector<Checked>;
    run_in_background<Outcomes>(
        this,
        [pictures, folder = store_.folder()] {
            Outcomes outcomes;
            for (const NewPicture& picture : pictures) {
                outcomes.push_back(
                    picture.file.isEmpty()
                        ? material::check_picture_bytes(png_bytes(picture.image).toStdString())
                        : checked_file(picture.file));
                // Stored before the post shows: copied or dragged at once,
                // its pictures are there.
                if (const auto* checked = std::get_if<material::CheckedPicture>(&outcomes.back()))
                    material::store_new_picture(folder, *checked);
            }
            return outcomes;
        },
        [this, text, pictures](Outcomes outcomes) {
            std::vector<material::CheckedPicture> taken;
            QStringList refused;
            for (std::size_t i = 0; i < outcomes.size(); ++i) {
                if (auto* picture = std::get_if<material::CheckedPicture>(&outcomes[i]))
                    taken.push_back(std::move(*picture));
                else
                    refused.push_back(
                        refused_line(QFileInfo(pictures[i].file).fileName(),
                                     material::refusal_message(
                                         std::get<material::PictureRefusal>(outcomes[i]))));
            }
            if (!taken.empty() || !text.trimmed().isEmpty()) {
                const material::PostChange change =
                    store_.add_post(host_, from_desktop_text(text), std::move(taken),
                                    static_cast<std::uint64_t>(std::time(nullptr)));
                if (change == material::PostChange::Saved) {
                    search_->clear();
                    fill();
                    posts_->setCurrentIndex(shown_->index(0));
                    note(ui_text(material::kPostAdded));
                } else {
                    refused.push_front(to_desktop_text(store_.change_message(change)));
                }
            }
            if (!refused.isEmpty())
                tell(refused.join('\n'));
        });
}

void MaterialWindow::copy_text()
{
    const material::Post* post = current_post();
    if (!post)
        return;
    // The journal assistant's boxes as they stand: the same text 替换 makes.
    host_.set_clipboard_text(
        rewrite_->isChecked() ? journal::rewrite_with_phrases(host_, post->text) : post->text);
    note(ui_text(material::kTextCopied));
}

void MaterialWindow::copy_picture()
{
    const material::Post* post = current_post();
    const std::size_t place = chosen_picture();
    if (!post || place >= post->pictures.size())
        return;
    run_in_background<DecodedPicture>(
        this, [path = stored_path(post->pictures[place])] { return decode_picture_file(path); },
        [this](DecodedPicture decoded) {
            if (decoded.image.isNull()) {
                tell(decoded.refusal ? to_desktop_text(material::refusal_message(*decoded.refusal))
                                     : ui_text(material::kPictureUnreadable));
                return;
            }
            // Decoded anew, so no EXIF of the stored file goes with it.
            QApplication::clipboard()->setImage(decoded.image);
            note(ui_text(material::kPictureCopied));
        });
}

void MaterialWindow::save_all()
{
    const material::Post* post = current_post();
    if (!post || post->pictures.empty())
        return;
    const QString folder = choose_folder_(this);
    if (folder.isEmpty())
        return;
    std::vector<PictureCopyJob> jobs;
    for (std::size_t i = 0; i < post->pictures.size(); ++i)
        jobs.push_back({stored_path(post->pictures[i]), QDir(folder).filePath(picture_copy_name(
                                                            post->number, i, post->pictures[i]))});
    run_in_background<std::vector<QString>>(
        this, [jobs] { return write_picture_copies(jobs); },
        [this, folder, count = jobs.size()](const std::vector<QString>& failed) {
            if (!failed.empty()) {
                QStringList names;
                for (const QString& path : failed)
                    names.push_back(QDir::toNativeSeparators(path));
                tell(ui_text(material::kPicturesNotSaved) + '\n' + names.join('\n'));
                return;
            }
            note(ui_text(material::kPicturesSavedBefore) + QString::number(count) +
                 ui_text(material::kPicturesSavedAfter) + QDir::toNativeSeparators(folder));
        });
}

void MaterialWindow::stamp()
{
    const material::Post* post = current_post();
    if (!post || post->pictures.empty())
        return;
    QStringList sources;
    for (const std::string& name : post->pictures)
        sources.push_back(stored_path(name));
    auto* dialog = new StampDialog(this, host_, *post, sources, chosen_picture(), choose_folder_);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void MaterialWindow::move_pictures(const std::vector<std::size_t>& places, std::size_t before)
{
    const material::Post* post = current_post();
    // A team's post is the team's: its pictures keep the upline's order.
    if (!post || places.empty() || current_is_team_post())
        return;
    const std::vector<std::size_t> order =
        material::order_with_moved(post->pictures.size(), places, before);
    if (std::is_sorted(order.begin(), order.end()))
        return;
    const material::PostChange change = store_.reorder_pictures(host_, post->number, order);
    if (change != material::PostChange::Saved) {
        tell(to_desktop_text(store_.change_message(change)));
        return;
    }
    fill();
    // The moved pictures stay chosen, at their new places.
    bool first = true;
    for (std::size_t row = 0; row < order.size(); ++row) {
        if (std::find(places.begin(), places.end(), order[row]) == places.end())
            continue;
        strip_->setCurrentRow(static_cast<int>(row), first ? QItemSelectionModel::ClearAndSelect
                                                           : QItemSelectionModel::Select);
        first = false;
    }
    note(ui_text(material::kPicturesMoved));
}

void MaterialWindow::delete_current()
{
    const material::Post* post = current_post();
    if (!post || current_is_team_post())
        return;
    const material::PostChange change = store_.remove_post(host_, post->number);
    if (change != material::PostChange::Saved) {
        tell(to_desktop_text(store_.change_message(change)));
        return;
    }
    deleted_.push_back(*post);
    note(named_note(material::kPostDeletedBefore, deleted_.back()));
    fill();
    undo_->show();
}

void MaterialWindow::undo_delete()
{
    if (deleted_.empty())
        return;
    const material::Post post = deleted_.back();
    const material::PostChange change = store_.restore_post(host_, post);
    if (change != material::PostChange::Saved) {
        tell(to_desktop_text(store_.change_message(change)));
        return;
    }
    deleted_.pop_back();
    undo_->setVisible(!deleted_.empty());
    // Shown and chosen again, whatever the search; set, not cleared, so that
    // the next Ctrl+Z undoes the next deletion.
    search_->setText(QString());
    fill();
    for (int row = 0; row < shown_->rowCount(); ++row)
        if (shown_->post_at(row).created == post.created &&
            shown_->post_at(row).text == post.text &&
            shown_->post_at(row).pictures == post.pictures)
            posts_->setCurrentIndex(shown_->index(row));
    note(named_note(material::kPostRestoredBefore, post));
}

namespace {

QString drag_copy_path(const QTemporaryDir& folder, const material::Post& post, std::size_t place)
{
    // A folder a stored picture: the same picture in two posts is two names.
    const std::string& stored = post.pictures[place];
    return folder.filePath(QFileInfo(QString::fromStdString(stored)).completeBaseName() + '/' +
                           picture_copy_name(post.number, place, stored));
}

} // namespace

std::vector<PictureCopyJob> MaterialWindow::drag_jobs(const material::Post& post,
                                                      const std::vector<std::size_t>& places) const
{
    std::vector<PictureCopyJob> jobs;
    for (const std::size_t place : places)
        if (place < post.pictures.size())
            jobs.push_back({stored_path(post.pictures[place]),
                            drag_copy_path(drag_copies_.folder(), post, place)});
    return jobs;
}

QList<QUrl> MaterialWindow::drag_copies(const material::Post& post,
                                        const std::vector<std::size_t>& places)
{
    const std::vector<PictureCopyJob> jobs = drag_jobs(post, places);
    std::vector<PictureCopyJob> missing;
    std::copy_if(jobs.begin(), jobs.end(), std::back_inserter(missing),
                 [](const PictureCopyJob& job) { return !QFileInfo::exists(job.target); });
    write_picture_copies(missing);
    return DragCopies::files(jobs);
}

bool MaterialWindow::drag_ready(bool strip, const std::function<void()>& go)
{
    const material::Post* post = current_post();
    if (!post)
        return true;
    std::vector<std::size_t> places;
    if (strip) {
        for (const QListWidgetItem* item : strip_->selectedItems())
            places.push_back(static_cast<std::size_t>(strip_->row(item)));
    } else {
        places.resize(post->pictures.size());
        std::iota(places.begin(), places.end(), 0);
    }
    return drag_copies_.ready(drag_jobs(*post, places), go);
}
