#pragma once
// 发布到团队…: the upline chooses the groups, whether her material posts go
// too, the team's name and where the pack goes (a WebDAV folder, or a file
// for any web server); the publish runs
// off the window's thread, and its outcome (with the key's fingerprint to
// hand to the team) stays in the dialog, where it can be copied. The
// decisions are team/team_publish.hpp's; this only asks and shows.
#include <QDialog>
#include <functional>
#include <vector>

#include "host/host_services.hpp"
#include "library/reply_library.hpp"
#include "team/team_publish.hpp"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TeamPublishDialog : public QDialog {
    Q_OBJECT
public:
    // Asks for the pack file to write; empty when the upline changed her mind.
    using FileChooser = std::function<QString(QWidget* parent)>;

    TeamPublishDialog(QWidget* parent, HostServices& host, const library::ReplyLibrary& library,
                      const std::vector<std::size_t>& chosen_groups, FileChooser choose_file,
                      team::ServerWrite write);

private:
    void build(const std::vector<std::size_t>& chosen_groups);
    team::PublishForm form() const;
    void start();
    void finished(const team::PublishResult& result);

    HostServices& host_;
    library::ReplyLibrary library_; // as it was when the dialog opened
    FileChooser choose_file_;
    team::ServerWrite write_;
    team::PublishSettings settings_;
    QListWidget* groups_ = nullptr;
    QLineEdit* team_ = nullptr;
    QButtonGroup* target_ = nullptr;
    QLineEdit* address_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QCheckBox* posts_ = nullptr; // her material posts go with the groups
    QPushButton* go_ = nullptr;
    QLabel* outcome_ = nullptr;
    QString file_;
};
