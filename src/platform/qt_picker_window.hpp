#pragma once
// The picker: a small window near the mouse pointer, above every other
// window, with a search field and up to eight rows of replies found as the
// reply library finds them. Enter or a click picks the current reply: its
// text, placeholders filled, goes on the clipboard and the picker closes;
// Esc, or a click elsewhere, closes it without touching the clipboard. While
// an input method is composing, Enter is the input method's.
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "host/host_services.hpp"
#include "library/library_service.hpp"

class QLabel;
class QLineEdit;
class QListView;
class QTimer;
class PickerRows;

class PickerWindow : public QWidget {
    Q_OBJECT
public:
    PickerWindow(HostServices& host, library::LibraryService& library);
    ~PickerWindow() override;

    // Shows the picker with its search field empty and in focus, listing the
    // library as kept; once it is drawn, the library file is looked at and
    // read again if it changed.
    void open();
    // Makes the window and its rows ready while it is hidden, so that the
    // first open finds little to do.
    void prepare();
    // Says in one line, where the picker was, that the reply is on the
    // clipboard for the seller to paste; it goes by itself.
    void show_copied_note();

    QLineEdit* search() const { return search_; }
    QListView* rows() const { return list_; }
    QLabel* copied_note() const { return note_.get(); }

signals:
    // The reply is on the clipboard, stamped as used, and the picker has
    // closed.
    void picked();
    // Closed without a reply.
    void dismissed();
    // Ready for its next opening with nothing left to do until then: once
    // made ready, and once the use stamp of a pick is saved.
    void resting();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void refill();
    // The rows for the empty search, made again only when the library
    // changed; while the picker is hidden, so that opening finds them.
    void make_ready();
    void pick(int row);
    // Saves the use stamp of the last reply picked, if not yet saved.
    void save_stamp();
    void dismiss();
    void place_near_pointer();

    HostServices& host_;
    library::LibraryService& library_;
    QLineEdit* search_ = nullptr;
    QListView* list_ = nullptr;
    PickerRows* rows_ = nullptr;
    std::shared_ptr<const library::LibraryIndex> ready_index_;
    std::vector<library::ReplyId> ready_rows_;
    std::unique_ptr<QLabel> note_;
    QTimer* stamp_timer_ = nullptr;
    std::optional<library::ReplyId> unstamped_;
    bool composing_ = false;
};
