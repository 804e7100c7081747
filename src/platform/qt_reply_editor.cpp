#include "platform/qt_reply_editor.hpp"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "library/library_texts.hpp"
#include "library/library_window_texts.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_text_box.hpp"

namespace {

// The window's own text box: a paste with nothing in it is safe, and what
// was typed comes back character for character.
TextBox* text_box(const Text& text, const char* name)
{
    auto* box = new TextBox;
    box->set_text(to_desktop_text(text));
    box->setObjectName(name);
    box->setTabChangesFocus(true);
    return box;
}

} // namespace

ReplyEditor::ReplyEditor(QWidget* parent, const Contents& contents, bool adding) : QDialog(parent)
{
    setObjectName("ReplyEditor");
    setWindowTitle(ui_text(adding ? library::kNewReplyCaption : library::kEditReplyCaption));
    resize(420, contents.action == TextAction::NoticeThenCopy ? 360 : 260);

    auto* form = new QFormLayout;
    if (contents.builtin) {
        form->addRow(ui_text(library::kTitleLabel), new QLabel(to_desktop_text(contents.title)));
    } else {
        title_ = new QLineEdit(to_desktop_text(contents.title));
        title_->setObjectName("title");
        form->addRow(ui_text(library::kTitleLabel), title_);
    }
    text_ = text_box(contents.text, "text");
    if (contents.action == TextAction::NoticeThenCopy) {
        copied_ = text_box(contents.copied, "copied");
        form->addRow(ui_text(library::kShownTextLabel), text_);
        form->addRow(ui_text(library::kCopiedTextLabel), copied_);
    } else {
        form->addRow(ui_text(library::kTextLabel), text_);
    }

    last_text_box_ = text_;
    for (TextBox* box : {text_, copied_})
        if (box)
            box->installEventFilter(this);
    form->addRow(QString(), placeholder_menu());

    auto* buttons = new QDialogButtonBox;
    buttons->addButton(ui_text(library::kSaveButton), QDialogButtonBox::AcceptRole)
        ->setObjectName("save");
    if (contents.builtin) {
        QPushButton* restore =
            buttons->addButton(ui_text(library::kRestoreButton), QDialogButtonBox::ResetRole);
        restore->setObjectName("restore");
        connect(restore, &QPushButton::clicked, this, [this] { done(Restored); });
    }
    buttons->addButton(ui_text(library::kCancelButton), QDialogButtonBox::RejectRole)
        ->setObjectName("cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    // A new reply starts with its title.
    if (adding && title_)
        title_->setFocus();
    else
        text_->setFocus();
}

QPushButton* ReplyEditor::placeholder_menu()
{
    auto* button = new QPushButton(ui_text(library::kInsertPlaceholderButton));
    button->setObjectName("placeholders");
    button->setAutoDefault(false);
    auto* menu = new QMenu(button);
    for (std::string_view placeholder : library::kPlaceholders) {
        const QString name = ui_text(placeholder);
        connect(menu->addAction(name), &QAction::triggered, this, [this, name] {
            last_text_box_->insertPlainText(name);
            last_text_box_->setFocus();
        });
    }
    button->setMenu(menu);
    return button;
}

bool ReplyEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        last_text_box_ = static_cast<TextBox*>(watched);
    return QDialog::eventFilter(watched, event);
}

Text ReplyEditor::title() const
{
    return title_ ? from_desktop_text(title_->text()) : Text{};
}

Text ReplyEditor::text() const
{
    return from_desktop_text(text_->text());
}

Text ReplyEditor::copied() const
{
    return copied_ ? from_desktop_text(copied_->text()) : Text{};
}

void tell_seller(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, ui_text(library::kLibraryCaption), text);
}
