// Yardstick for the picker: a plain-Qt program that, on the program's key
// (Ctrl+Alt+K, grabbed by the program's own X11Keys, so that the grab is the
// same), shows a frameless popup near the pointer with a line edit in focus
// over a list of 8 rows, as simply as Qt allows. It is a popup as the
// picker is on X: the window manager never handles it. Enter puts the
// current row's whole text on the clipboard, hides the popup and pastes it
// with Ctrl+V (XTEST), as the picker does; Esc hides it.
// Usage: picker_floor_window
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>

#include "companion/companion_texts.hpp"
#include "companion/hotkey.hpp"
#include "platform/qt_x11_keys.hpp"

namespace {

// The picker's width and its gap to the pointer.
constexpr int kWidth = 460;
constexpr int kPointerGap = 12;
// Each row a reply of 200 characters in lines, as the own replies of the
// benchmarks' large library are.
constexpr int kReplyCharacters = 200;
const QString kReplyLine = QStringLiteral("亲，您好！这款宝贝今天下单包邮，48小时内发货。\n");

QString reply_text(int row)
{
    QString text = QStringLiteral("%1. ").arg(row + 1);
    while (text.size() < kReplyCharacters)
        text += kReplyLine;
    return text.left(kReplyCharacters);
}

class Popup : public QWidget {
public:
    explicit Popup(X11Keys& keys) : QWidget(nullptr, Qt::Popup), keys_(keys)
    {
        search_ = new QLineEdit;
        rows_ = new QListWidget;
        for (int row = 0; row < companion::kPickerRows; ++row)
            rows_->addItem(reply_text(row).section(QLatin1Char('\n'), 0, 0));
        rows_->setFocusPolicy(Qt::NoFocus);
        rows_->setFixedHeight(companion::kPickerRows * rows_->sizeHintForRow(0) +
                              2 * rows_->frameWidth());
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(search_);
        layout->addWidget(rows_);
        setFixedWidth(kWidth);
    }

    void open()
    {
        search_->clear();
        rows_->setCurrentRow(0);
        adjustSize();
        move(QCursor::pos() + QPoint(kPointerGap, kPointerGap));
        show();
        activateWindow();
        search_->setFocus(Qt::PopupFocusReason);
    }

protected:
    // The line edit leaves Enter and Esc to its window.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            hide();
        } else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            QGuiApplication::clipboard()->setText(reply_text(rows_->currentRow()));
            hide();
            keys_.paste();
        } else {
            QWidget::keyPressEvent(event);
        }
    }

private:
    X11Keys& keys_;
    QLineEdit* search_ = nullptr;
    QListWidget* rows_ = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const std::unique_ptr<X11Keys> keys = X11Keys::make();
    const std::optional<companion::Hotkey> hotkey =
        companion::read_hotkey(companion::kDefaultHotkey);
    if (!keys || !hotkey || keys->grab(*hotkey) != X11Keys::Grab::Done) {
        std::fprintf(stderr, "picker_floor_window: cannot grab %s on X\n",
                     companion::kDefaultHotkey.data());
        return 1;
    }
    Popup popup(*keys);
    QObject::connect(keys.get(), &X11Keys::pressed, &popup, [&popup] { popup.open(); });
    return QApplication::exec();
}
