#pragma once
// 订阅团队话术…: the agent types the pack's address, the user and password
// where it needs a login, and the fingerprint her upline gave; the first
// fetch runs off the window's thread behind a busy line and its outcome stays
// in the dialog. Above the form, the teams subscribed, with 立即更新 and
// 取消订阅. The work is TeamFetching's; this only asks and shows.
#include <QDialog>
#include <string_view>

#include "host/text.hpp"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class TeamFetching;

class TeamSubscribeDialog : public QDialog {
    Q_OBJECT
public:
    TeamSubscribeDialog(QWidget* parent, TeamFetching& fetching);

private:
    void build();
    void list_teams();
    void subscribe();
    void refresh_now();
    void unsubscribe();
    // The buttons wait while a fetch of the dialog's runs.
    void set_busy(bool busy, std::string_view line);
    void show_outcome(const Text& line);

    TeamFetching& fetching_;
    QListWidget* teams_ = nullptr;
    QPushButton* refresh_ = nullptr;
    QPushButton* unsubscribe_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* fingerprint_ = nullptr;
    QPushButton* go_ = nullptr;
    QLabel* outcome_ = nullptr;
    bool busy_ = false;
};
