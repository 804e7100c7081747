#pragma once
// The reply library on the main window: a right-click on a reply button
// offers 编辑话术…, a right-click elsewhere on the sales page and Ctrl+K
// anywhere in the window open the library window. The window itself stays
// unaware of it: the buttons and the page are watched from here.
#include <QObject>
#include <map>

#include "host/host_services.hpp"
#include "library/library_service.hpp"
#include "platform/qt_library_window.hpp"

class MainWindow;
class TeamFetching;

class ReplyLibraryUi : public QObject {
    Q_OBJECT
public:
    ReplyLibraryUi(MainWindow& window, HostServices& host, library::LibraryService& library,
                   TeamFetching& team_fetching);

    void open_library();
    // The edit dialog of a reply button; a saved or restored text is then
    // shown and copied as a press of the button does.
    void edit_button_reply(ControlName button);
    // The library window, made on first use.
    LibraryWindow& library_window();
    // Reads the teams' packs the agent holds (off the window's thread) and
    // shows their groups in the library, the picker and an open library
    // window: at start, and whenever a team's pack changed.
    void show_team_groups();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // A save in the background failed, or brought another copy's changes.
    void tell_save_news(library::SaveNews news);
    void edit_current_button_reply(ControlName button);

    MainWindow& window_;
    HostServices& host_;
    library::LibraryService& library_;
    TeamFetching& team_fetching_;
    std::map<const QObject*, ControlName> buttons_;
    QObject* page_ = nullptr;
    LibraryWindow* library_window_ = nullptr; // owned by the main window
};
