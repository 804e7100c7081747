// What the library window's buttons ask the seller and have the library
// service do; the window's building, listing and keys are in
// qt_library_window.cpp.
#include <QCheckBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "host/charset.hpp"
#include "library/library_choices.hpp"
#include "library/library_window_texts.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_library_window.hpp"
#include "platform/qt_pack_import.hpp"
#include "platform/qt_reply_editor.hpp"
#include "platform/qt_team_fetching.hpp"
#include "platform/qt_team_publish_dialog.hpp"
#include "platform/qt_team_subscribe_dialog.hpp"

using library::ReplyId;

namespace {

// Paths go to the file system in its own encoding (UTF-8), never as GBK.
Text file_system_path(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

void LibraryWindow::use_current()
{
    const std::optional<ReplyId> id = current_reply();
    if (!id)
        return;
    const library::ChangeOutcome outcome = library_.use(host_, *id);
    if (!outcome.saved && library_.file_unreadable())
        tell_unreadable_file();
    else if (!outcome.note.empty())
        note(to_desktop_text(outcome.note));
    if (close_after_use_->isChecked())
        hide();
}

void LibraryWindow::add_reply()
{
    const std::optional<std::size_t> group = library::group_for_new_reply(chosen_groups());
    if (!group)
        return;
    ReplyEditor editor(this, {}, true);
    if (editor.exec() != ReplyEditor::Saved)
        return;
    const library::ChangeOutcome outcome =
        library_.add_reply(host_, *group, {editor.title(), editor.text(), {}});
    search_->clear();
    changed(outcome);
}

void LibraryWindow::edit_current()
{
    const std::optional<ReplyId> id = current_reply();
    const library::Reply* reply = id ? library().find(*id) : nullptr;
    if (!reply)
        return;
    ReplyEditor editor(this,
                       {reply->title, reply->text, reply->copied, reply->action, reply->builtin()});
    switch (editor.exec()) {
    case ReplyEditor::Saved:
        changed(library_.edit(host_, *id, {editor.title(), editor.text(), editor.copied()}));
        break;
    case ReplyEditor::Restored: changed(library_.restore(host_, *id)); break;
    default: break;
    }
}

void LibraryWindow::delete_current()
{
    if (const std::optional<ReplyId> id = current_reply())
        changed(library_.remove(host_, *id));
}

void LibraryWindow::undo_delete()
{
    if (library_.can_undo_deletion())
        changed(library_.undo_deletion(host_));
}

void LibraryWindow::move_current_by(int step)
{
    if (const std::optional<ReplyId> id = current_reply())
        changed(library_.move_by(host_, *id, step));
}

void LibraryWindow::move_current_to_group()
{
    const std::optional<ReplyId> id = current_reply();
    if (!id)
        return;
    const std::vector<std::size_t> groups = library::groups_to_move_to(library(), *id);
    if (groups.empty())
        return;
    QStringList names;
    for (std::size_t group : groups)
        names << to_desktop_text(library().groups()[group].name);
    bool ok = false;
    const QString name = QInputDialog::getItem(
        this, ui_text(library::kMoveButton), ui_text(library::kMoveToPrompt), names, 0, false, &ok);
    if (const auto row = names.indexOf(name); ok && row >= 0)
        changed(library_.move_to_group(host_, *id, groups[static_cast<std::size_t>(row)]));
}

void LibraryWindow::copy_to_own()
{
    changed(library_.copy_to_own(host_, chosen_replies()));
}

void LibraryWindow::show_hidden()
{
    changed(library_.show_hidden(host_, chosen_groups()));
}

std::optional<Text> LibraryWindow::ask_group_name(const QString& start,
                                                  std::optional<std::size_t> renamed)
{
    bool ok = false;
    const QString typed =
        QInputDialog::getText(this, ui_text(library::kLibraryCaption),
                              ui_text(library::kGroupNamePrompt), QLineEdit::Normal, start, &ok);
    if (!ok)
        return std::nullopt;
    const Text name = from_desktop_text(typed);
    const library::GroupNameProblem problem = library().check_group_name(name, renamed);
    if (problem != library::GroupNameProblem::None) {
        tell_seller(this, to_desktop_text(library::group_name_message(problem)));
        return std::nullopt;
    }
    return name;
}

void LibraryWindow::add_group()
{
    if (const auto name = ask_group_name({}, std::nullopt))
        changed(library_.add_group(host_, *name));
}

void LibraryWindow::rename_group()
{
    const std::optional<std::size_t> group = library::own_group_meant(library(), chosen_groups());
    if (!group)
        return;
    const QString now = to_desktop_text(library().groups()[*group].name);
    if (const auto name = ask_group_name(now, *group))
        changed(library_.rename_group(host_, *group, *name));
}

void LibraryWindow::delete_group()
{
    const std::optional<std::size_t> group = library::own_group_meant(library(), chosen_groups());
    if (!group)
        return;
    if (host_.message_box(gbk(library::kDeleteGroupQuestion), MessageButtons::YesNoDefaultNo,
                          gbk(library::kLibraryCaption)) != MessageAnswer::Yes)
        return;
    groups_->clearSelection();
    changed(library_.remove_group(host_, *group));
}

void LibraryWindow::export_pack()
{
    const QString path = choose_file_(this, true);
    if (path.isEmpty())
        return;
    const std::optional<std::size_t> exported =
        library_.export_pack(file_system_path(path), chosen_groups());
    if (!exported)
        tell(library::kExportFailedMessage);
    else
        note(to_desktop_text(library::exported_note(*exported)));
}

void LibraryWindow::import_pack()
{
    const QString path = choose_file_(this, false);
    if (!path.isEmpty())
        PackImport::start(this, host_, library_, file_system_path(path),
                          [this](const library::ChangeOutcome& outcome) { changed(outcome); });
}

void LibraryWindow::publish_to_team()
{
    auto* dialog = new TeamPublishDialog(
        this, host_, library(), chosen_groups(),
        [this](QWidget* parent) { return choose_file_(parent, true); }, write_);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
}

void LibraryWindow::subscribe_to_teams()
{
    auto* dialog = new TeamSubscribeDialog(this, team_fetching_);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
}

void LibraryWindow::show_team_news()
{
    Text news;
    for (const Text& line : team_fetching_.told())
        news += (news.empty() ? "" : "\r\n") + line;
    team_news_->setText(to_desktop_text(news));
    team_news_->setVisible(!news.empty());
}

void LibraryWindow::tell(std::string_view utf8)
{
    tell_seller(this, ui_text(utf8));
}
