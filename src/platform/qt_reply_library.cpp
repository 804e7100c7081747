#include "platform/qt_reply_library.hpp"

#include <QContextMenuEvent>
#include <QMenu>
#include <QShortcut>
#include <vector>

#include "library/library_store.hpp"
#include "library/library_window_texts.hpp"
#include "platform/qt_background.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_main_window.hpp"
#include "platform/qt_reply_editor.hpp"
#include "replies/reply_texts.hpp"
#include "team/subscription.hpp"
#include "team/team_groups.hpp"
#include "window/control_names.hpp"

ReplyLibraryUi::ReplyLibraryUi(MainWindow& window, HostServices& host,
                               library::LibraryService& library, TeamFetching& team_fetching)
    : QObject(&window), window_(window), host_(host), library_(library),
      team_fetching_(team_fetching)
{
    for (std::span<const ReplyEntry> set : reply_sets())
        for (const ReplyEntry& entry : set)
            if (QWidget* button = window.control(entry.control)) {
                buttons_.emplace(button, entry.control);
                button->installEventFilter(this);
            }
    if (QWidget* page = window.control(control::销售话术)) {
        page_ = page;
        page->installEventFilter(this);
    }
    library_.set_window_opener([this] { open_library(); });
    library_.on_save_news([this](library::SaveNews news) { tell_save_news(news); });
    auto* shortcut = new QShortcut(QKeySequence(ui_text(library::kOpenLibraryKey)), &window);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, [this] { open_library(); });
}

bool ReplyLibraryUi::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ContextMenu)
        return QObject::eventFilter(watched, event);
    const QPoint at = static_cast<QContextMenuEvent*>(event)->globalPos();
    QMenu menu(&window_);
    const auto button = buttons_.find(watched);
    if (button != buttons_.end()) {
        const QAction* edit = menu.addAction(ui_text(library::kEditReplyAction));
        const QAction* open = menu.addAction(ui_text(library::kOpenLibraryFromButton));
        const QAction* chosen = menu.exec(at);
        if (chosen == edit)
            edit_button_reply(button->second);
        else if (chosen == open)
            open_library();
        return true;
    }
    if (watched == page_) {
        const QAction* open = menu.addAction(ui_text(library::kOpenLibraryAction));
        if (menu.exec(at) == open)
            open_library();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

LibraryWindow& ReplyLibraryUi::library_window()
{
    if (!library_window_)
        library_window_ = new LibraryWindow(&window_, host_, library_, team_fetching_);
    return *library_window_;
}

void ReplyLibraryUi::open_library()
{
    library_window().open_library();
}

void ReplyLibraryUi::show_team_groups()
{
    run_in_background<std::vector<library::TeamGroup>>(
        this,
        [subscriptions = team::read_subscriptions(host_), folder = library::library_folder(host_)] {
            return team::team_groups(subscriptions, folder);
        },
        [this](std::vector<library::TeamGroup> groups) {
            library_.set_team_groups(std::move(groups));
            if (library_window_ && library_window_->isVisible())
                library_window_->reload();
        });
}

void ReplyLibraryUi::tell_save_news(library::SaveNews news)
{
    const bool shown = library_window_ && library_window_->isVisible();
    if (news == library::SaveNews::LibraryMerged) {
        if (shown)
            library_window_->reload();
        return;
    }
    if (shown)
        library_window_->tell_not_saved();
    else
        tell_seller(&window_, to_desktop_text(library_.not_saved_message(host_)));
}

void ReplyLibraryUi::edit_button_reply(ControlName button)
{
    // A large library file changed since it was read is read again in the
    // background first: the dialog opens once it is.
    library_.when_current(host_, [this, button] { edit_current_button_reply(button); });
}

void ReplyLibraryUi::edit_current_button_reply(ControlName button)
{
    const library::Reply* reply = library_.library().find_builtin(button);
    if (!reply)
        return;
    const library::ReplyId id = reply->id;
    ReplyEditor editor(&window_, {reply->title, reply->text, reply->copied, reply->action, true});
    library::ChangeOutcome outcome;
    switch (editor.exec()) {
    case ReplyEditor::Saved:
        outcome = library_.edit(host_, id, {{}, editor.text(), editor.copied()});
        break;
    case ReplyEditor::Restored: outcome = library_.restore(host_, id); break;
    default: return;
    }
    if (!outcome.saved) {
        tell_seller(&window_, to_desktop_text(library_.not_saved_message(host_)));
        return;
    }
    if (library_window_ && library_window_->isVisible())
        library_window_->reload();
    library_.press_button(host_, button);
}
