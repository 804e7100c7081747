#include "platform/qt_team_publish_dialog.hpp"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "host/charset.hpp"
#include "library/library_store.hpp"
#include "material/material_paths.hpp"
#include "material/material_store.hpp"
#include "platform/qt_background.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_keyring.hpp"
#include "team/team_texts.hpp"
#include "window/control_names.hpp"

namespace {

constexpr int kGroupRole = Qt::UserRole;

QString object_name(std::string_view name)
{
    return ui_text(name);
}

} // namespace

TeamPublishDialog::TeamPublishDialog(QWidget* parent, HostServices& host,
                                     const library::ReplyLibrary& library,
                                     const std::vector<std::size_t>& chosen_groups,
                                     FileChooser choose_file, team::ServerWrite write)
    : QDialog(parent), host_(host), library_(library), choose_file_(std::move(choose_file)),
      write_(std::move(write)), settings_(team::read_publish_settings(host))
{
    setObjectName(object_name(control::publish::kDialog));
    setWindowTitle(ui_text(team::kPublishCaption));
    setAttribute(Qt::WA_DeleteOnClose);
    build(chosen_groups);
}

void TeamPublishDialog::build(const std::vector<std::size_t>& chosen_groups)
{
    groups_ = new QListWidget;
    groups_->setObjectName(object_name(control::publish::kGroups));
    for (std::size_t g = 0; g < library_.groups().size(); ++g) {
        auto* item = new QListWidgetItem(to_desktop_text(library_.groups()[g].name), groups_);
        item->setData(kGroupRole, static_cast<qulonglong>(g));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool chosen =
            std::find(chosen_groups.begin(), chosen_groups.end(), g) != chosen_groups.end();
        item->setCheckState(chosen ? Qt::Checked : Qt::Unchecked);
    }
    auto line = [this](std::string_view name, const Text& text) {
        auto* edit = new QLineEdit(to_desktop_text(text));
        edit->setObjectName(object_name(name));
        return edit;
    };
    team_ = line(control::publish::kTeam, settings_.team);
    address_ = line(control::publish::kAddress, settings_.address);
    user_ = line(control::publish::kUser, settings_.user);
    password_ = line(control::publish::kPassword, {});
    password_->setEchoMode(QLineEdit::Password);
    password_->setPlaceholderText(ui_text(team::kPublishPasswordHint));
    auto* to_webdav = new QRadioButton(ui_text(team::kPublishToWebDav));
    to_webdav->setObjectName(object_name(control::publish::kToWebDav));
    to_webdav->setChecked(true);
    auto* to_file = new QRadioButton(ui_text(team::kPublishToFile));
    to_file->setObjectName(object_name(control::publish::kToFile));
    target_ = new QButtonGroup(this);
    target_->addButton(to_webdav, static_cast<int>(team::PublishTarget::WebDav));
    target_->addButton(to_file, static_cast<int>(team::PublishTarget::File));
    posts_ = new QCheckBox(ui_text(team::kPublishPostsCheck));
    go_ = new QPushButton(ui_text(team::kPublishGoButton));
    go_->setObjectName(object_name(control::publish::kGo));
    outcome_ = new QLabel(to_desktop_text(team::fingerprint_line(settings_)));
    outcome_->setObjectName(object_name(control::publish::kOutcome));
    outcome_->setWordWrap(true);
    outcome_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    connect(go_, &QPushButton::clicked, this, [this] { start(); });
    connect(to_file, &QRadioButton::toggled, this, [this](bool on) {
        // Pictures go only to a WebDAV folder.
        for (QWidget* field : std::initializer_list<QWidget*>{address_, user_, password_, posts_})
            field->setEnabled(!on);
    });

    auto* webdav = new QFormLayout;
    webdav->addRow(ui_text(team::kPublishAddressLabel), address_);
    webdav->addRow(ui_text(team::kPublishUserLabel), user_);
    webdav->addRow(ui_text(team::kPublishPasswordLabel), password_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ui_text(team::kPublishGroupsLabel)));
    layout->addWidget(groups_);
    auto* team = new QFormLayout;
    team->addRow(ui_text(team::kPublishTeamLabel), team_);
    layout->addLayout(team);
    layout->addWidget(posts_);
    layout->addWidget(to_webdav);
    layout->addLayout(webdav);
    layout->addWidget(to_file);
    layout->addWidget(go_);
    layout->addWidget(outcome_);
    resize(480, 520);
}

team::PublishForm TeamPublishDialog::form() const
{
    team::PublishForm form;
    form.team = from_desktop_text(team_->text());
    form.target = static_cast<team::PublishTarget>(target_->checkedId());
    form.address = from_desktop_text(address_->text().trimmed());
    form.user = from_desktop_text(user_->text().trimmed());
    // Sent as typed: the server compares the bytes of its own (UTF-8) form.
    form.password = password_->text().toStdString();
    form.file = QFile::encodeName(file_).toStdString();
    for (int row = 0; row < groups_->count(); ++row)
        if (groups_->item(row)->checkState() == Qt::Checked)
            form.groups.push_back(groups_->item(row)->data(kGroupRole).toULongLong());
    return form;
}

void TeamPublishDialog::start()
{
    file_.clear();
    if (target_->checkedId() == static_cast<int>(team::PublishTarget::File)) {
        file_ = choose_file_(this);
        if (file_.isEmpty())
            return;
    }
    team::PublishForm publishing = form();
    if (const Text problem = team::publish_form_problem(publishing); !problem.empty()) {
        outcome_->setText(to_desktop_text(problem));
        return;
    }
    go_->setEnabled(false);
    outcome_->setText(ui_text(team::kPublishingLine));
    run_in_background<team::PublishResult>(
        this,
        [publishing = std::move(publishing), before = settings_, library = library_, write = write_,
         folder = QDir::tempPath().toStdString(), with_posts = posts_->isChecked(),
         material = material::material_folder(library::library_folder(host_))]() mutable {
            if (with_posts) {
                material::MaterialStore store(material);
                store.load();
                publishing.posts = store.posts();
                publishing.pictures_folder = material::pictures_folder_path(material);
            }
            // The keyring is asked here, off the window's thread: a locked
            // one asks the upline first.
            team::SecretKeeping secrets = desktop_secrets();
            return team::publish(publishing, before, library, secrets, write, folder);
        },
        [this](const team::PublishResult& result) { finished(result); });
}

void TeamPublishDialog::finished(const team::PublishResult& result)
{
    go_->setEnabled(true);
    outcome_->setText(to_desktop_text(result.message));
    if (!result.published)
        return;
    settings_ = result.after;
    team::save_publish_settings(host_, settings_);
    password_->clear();
}
