#include "platform/qt_team_subscribe_dialog.hpp"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt_desktop_text.hpp"
#include "platform/qt_team_fetching.hpp"
#include "team/team_texts.hpp"
#include "window/control_names.hpp"

namespace {

constexpr int kAddressRole = Qt::UserRole;

} // namespace

TeamSubscribeDialog::TeamSubscribeDialog(QWidget* parent, TeamFetching& fetching)
    : QDialog(parent), fetching_(fetching)
{
    setObjectName(ui_text(control::subscribe::kDialog));
    setWindowTitle(ui_text(team::kSubscribeCaption));
    setAttribute(Qt::WA_DeleteOnClose);
    build();
    list_teams();
    // Most often the dialog is opened to subscribe.
    address_->setFocus();
    connect(&fetching_, &TeamFetching::subscriptions_changed, this, [this] { list_teams(); });
}

void TeamSubscribeDialog::build()
{
    teams_ = new QListWidget;
    teams_->setObjectName(ui_text(control::subscribe::kTeams));
    auto button = [this](std::string_view name, std::string_view caption) {
        auto* made = new QPushButton(ui_text(caption));
        made->setObjectName(ui_text(name));
        made->setAutoDefault(false);
        return made;
    };
    refresh_ = button(control::subscribe::kRefresh, team::kRefreshNowButton);
    unsubscribe_ = button(control::subscribe::kUnsubscribe, team::kUnsubscribeButton);
    go_ = button(control::subscribe::kGo, team::kSubscribeGoButton);
    auto line = [](std::string_view name) {
        auto* edit = new QLineEdit;
        edit->setObjectName(ui_text(name));
        return edit;
    };
    address_ = line(control::subscribe::kAddress);
    address_->setPlaceholderText(QStringLiteral("https://"));
    user_ = line(control::subscribe::kUser);
    user_->setPlaceholderText(ui_text(team::kSubscribeLoginHint));
    password_ = line(control::subscribe::kPassword);
    password_->setEchoMode(QLineEdit::Password);
    password_->setPlaceholderText(ui_text(team::kSubscribeLoginHint));
    fingerprint_ = line(control::subscribe::kFingerprint);
    outcome_ = new QLabel;
    outcome_->setObjectName(ui_text(control::subscribe::kOutcome));
    outcome_->setWordWrap(true);
    outcome_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    connect(go_, &QPushButton::clicked, this, [this] { subscribe(); });
    connect(refresh_, &QPushButton::clicked, this, [this] { refresh_now(); });
    connect(unsubscribe_, &QPushButton::clicked, this, [this] { unsubscribe(); });
    connect(teams_, &QListWidget::itemSelectionChanged, this,
            [this] { unsubscribe_->setEnabled(!busy_ && teams_->currentItem() != nullptr); });

    auto* team_buttons = new QHBoxLayout;
    team_buttons->addWidget(refresh_);
    team_buttons->addWidget(unsubscribe_);
    team_buttons->addStretch();
    auto* form = new QFormLayout;
    form->addRow(ui_text(team::kSubscribeAddressLabel), address_);
    form->addRow(ui_text(team::kSubscribeUserLabel), user_);
    form->addRow(ui_text(team::kSubscribePasswordLabel), password_);
    form->addRow(ui_text(team::kSubscribeFingerprintLabel), fingerprint_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ui_text(team::kSubscribedTeamsLabel)));
    layout->addWidget(teams_);
    layout->addLayout(team_buttons);
    layout->addLayout(form);
    layout->addWidget(go_);
    layout->addWidget(outcome_);
    resize(520, 440);
}

void TeamSubscribeDialog::list_teams()
{
    teams_->clear();
    for (const team::Subscription& s : fetching_.subscriptions()) {
        auto* item = new QListWidgetItem(to_desktop_text(team::subscription_row(s)), teams_);
        item->setData(kAddressRole, QByteArray::fromStdString(s.address));
    }
    set_busy(busy_, {});
}

void TeamSubscribeDialog::set_busy(bool busy, std::string_view line)
{
    busy_ = busy;
    go_->setEnabled(!busy);
    refresh_->setEnabled(!busy && teams_->count() > 0);
    unsubscribe_->setEnabled(!busy && teams_->currentItem() != nullptr);
    if (!line.empty())
        outcome_->setText(ui_text(line));
}

void TeamSubscribeDialog::show_outcome(const Text& line)
{
    set_busy(false, {});
    outcome_->setText(to_desktop_text(line));
}

void TeamSubscribeDialog::subscribe()
{
    team::SubscribeForm form{from_desktop_text(address_->text().trimmed()),
                             from_desktop_text(user_->text().trimmed()),
                             from_desktop_text(fingerprint_->text())};
    // Sent as typed: the server compares the bytes of its own (UTF-8) form.
    std::string password = password_->text().toStdString();
    set_busy(true, team::kSubscribingLine);
    fetching_.subscribe(std::move(form), std::move(password),
                        [dialog = QPointer<TeamSubscribeDialog>(this)](const Text& line) {
                            if (!dialog)
                                return;
                            dialog->show_outcome(line);
                            dialog->password_->clear();
                        });
}

void TeamSubscribeDialog::refresh_now()
{
    set_busy(true, team::kRefreshingLine);
    fetching_.refresh_now(
        [dialog = QPointer<TeamSubscribeDialog>(this)](const std::vector<Text>& lines) {
            if (!dialog)
                return;
            Text shown;
            for (const Text& line : lines)
                shown += (shown.empty() ? "" : "\r\n") + line;
            dialog->show_outcome(shown);
        });
}

void TeamSubscribeDialog::unsubscribe()
{
    const QListWidgetItem* item = teams_->currentItem();
    if (!item)
        return;
    set_busy(true, {});
    fetching_.unsubscribe(item->data(kAddressRole).toByteArray().toStdString(),
                          [dialog = QPointer<TeamSubscribeDialog>(this)](const Text& line) {
                              if (dialog)
                                  dialog->show_outcome(line);
                          });
}
