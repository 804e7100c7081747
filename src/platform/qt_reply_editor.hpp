#pragma once
// The dialog that edits one reply: a built-in reply's caption and text (both
// texts of a button that shows one text and copies another), or an own
// reply's title and text. 保存 and 取消, and 恢复默认 for a built-in reply.
// It only edits: the caller changes and saves the library.
#include <QDialog>
#include <QString>

#include "host/text.hpp"
#include "output/big_box.hpp"

class QLineEdit;
class QPushButton;
class TextBox;

class ReplyEditor : public QDialog {
    Q_OBJECT
public:
    // What the dialog starts with (GBK, CR LF).
    struct Contents {
        Text title;
        Text text;
        Text copied;
        TextAction action = TextAction::Reply;
        bool builtin = false; // the title is the button's caption, not editable
    };
    enum Outcome { Cancelled = QDialog::Rejected, Saved = QDialog::Accepted, Restored };

    ReplyEditor(QWidget* parent, const Contents& contents, bool adding = false);

    // What the seller typed (GBK, CR LF).
    Text title() const;
    Text text() const;
    Text copied() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* placeholder_menu();

    QLineEdit* title_ = nullptr;
    TextBox* text_ = nullptr;
    TextBox* copied_ = nullptr;
    TextBox* last_text_box_ = nullptr; // where a placeholder goes
};

// A word to the seller from the library: a message box with an OK button.
void tell_seller(QWidget* parent, const QString& text);
