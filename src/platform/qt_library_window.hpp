#pragma once
// The reply library window: the groups on the left, the replies of the chosen
// groups on the right under a search field that finds them by typing, and
// the buttons that add, edit, hide or delete, reorder and move replies, make
// groups, export and import reply packs, publish them to a team and subscribe
// to teams' packs. The teams' groups are listed after the seller's own: used
// and copied into hers, never changed. Enter or a double-click uses the reply
// as its button does. Every change is saved to the library file at once.
// Below the list, what the last fetch of the teams' packs told.
#include <QDialog>
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "host/host_services.hpp"
#include "library/library_service.hpp"
#include "team/team_publish.hpp"

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;
class QLineEdit;
class QListView;
class QListWidget;
class ReplyListModel;
class TeamFetching;

class LibraryWindow : public QDialog {
    Q_OBJECT
public:
    // Asks for the file of a pack to write (saving) or to read; empty when
    // the seller changed her mind. Tests answer in place of the file dialog.
    using FileChooser = std::function<QString(QWidget* parent, bool saving)>;

    LibraryWindow(QWidget* parent, HostServices& host, library::LibraryService& library,
                  TeamFetching& team_fetching);
    ~LibraryWindow() override;

    // Looks at the library file and shows the window with the search field
    // empty and in focus.
    void open_library();
    // Lists the library again, after a change made elsewhere.
    void reload();
    // Tells the seller that a change could not be saved, and why when the
    // file cannot be read.
    void tell_not_saved();
    void set_file_chooser(FileChooser choose) { choose_file_ = std::move(choose); }
    // Tests put team packs through the helper of the build in place of the
    // program folder's.
    void set_server_write(team::ServerWrite write) { write_ = std::move(write); }
    const library::ReplyLibrary& library() const { return library_.library(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    // Lists the library once it is read.
    void loaded();
    void fill_groups();
    void fill_replies();
    // The groups chosen on the left; every group when none or 全部话术 is.
    std::vector<std::size_t> chosen_groups() const;
    std::optional<library::ReplyId> current_reply() const;
    // The replies picked in the list (several with Ctrl or Shift), in order.
    std::vector<library::ReplyId> chosen_replies() const;
    // Enables only what may be done with the reply and groups chosen: a
    // team's reply or group cannot be changed.
    void offer_actions();
    // Lists the library again after a change, the reply it touched current;
    // tells the seller when the change could not be saved.
    void changed(const library::ChangeOutcome& outcome);
    // A short word in the status line, gone after a while: no box.
    void note(const QString& text);

    void use_current();
    void add_reply();
    void edit_current();
    void delete_current();
    void undo_delete();
    void move_current_by(int step);
    void move_current_to_group();
    void show_hidden();
    void add_group();
    void rename_group();
    void delete_group();
    void export_pack();
    void import_pack();
    void copy_to_own();
    void publish_to_team();
    void subscribe_to_teams();
    void show_team_news();
    void tell(std::string_view utf8);
    // Names the library file that cannot be read and is left as it is.
    void tell_unreadable_file();
    std::optional<Text> ask_group_name(const QString& start, std::optional<std::size_t> renamed);

    HostServices& host_;
    FileChooser choose_file_;
    team::ServerWrite write_;
    library::LibraryService& library_;
    TeamFetching& team_fetching_;
    QListWidget* groups_ = nullptr;
    QLineEdit* search_ = nullptr;
    QListView* replies_ = nullptr;
    ReplyListModel* shown_ = nullptr;
    QCheckBox* close_after_use_ = nullptr;
    QLabel* loading_ = nullptr; // shown while a large library is read
    QPushButton* undo_ = nullptr;
    // The buttons whose use depends on what is chosen, by caption.
    std::map<std::string_view, QPushButton*> buttons_;
    QLabel* note_ = nullptr;
    QTimer* note_timer_ = nullptr;
    QLabel* team_news_ = nullptr; // stays until the next fetch of the teams
};
