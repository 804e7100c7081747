#pragma once
// The material library window: posts newest first, each with the first
// lines of its text and its pictures' thumbnails, under a search field that
// finds them by typing (pinyin initials too). A post is made from the
// clipboard (新建素材), from chosen picture files, or from files dropped on
// the window. The chosen post's pictures lie in a strip below the list; the
// buttons under it copy its text (rewritten by the journal assistant's
// phrases when asked) or one picture, stamp its pictures (加水印…), save all
// its pictures to a folder, or delete it (put back by 撤销). Its pictures
// dragged within the strip take their new order. A post or a picture dragged
// out of the window gives its pictures as files, copies without EXIF. Posts
// go to and come from material packs, for another seller or computer.
#include <QDialog>
#include <QImage>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/host_services.hpp"
#include "material/material_store.hpp"
#include "platform/qt_drag_copies.hpp"
#include "team/team_posts.hpp"

class PictureStrip;
class PostListModel;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QTimer;
class QUrl;
class Thumbnails;

class MaterialWindow : public QDialog {
    Q_OBJECT
public:
    // Ask for picture files to make a post of, and for a folder to save a
    // post's pictures in; empty when the seller changed her mind. Tests
    // answer in place of the file dialogs.
    using FilesChooser = std::function<QStringList(QWidget* parent)>;
    using FolderChooser = std::function<QString(QWidget* parent)>;
    // Asks for a material pack to write (`saving`) or to read.
    using PackChooser = std::function<QString(QWidget* parent, bool saving)>;

    MaterialWindow(QWidget* parent, HostServices& host);
    ~MaterialWindow() override;

    // Reads the posts file again and shows the window with the search field
    // empty and in focus.
    void open_material();
    void set_files_chooser(FilesChooser choose) { choose_files_ = std::move(choose); }
    void set_folder_chooser(FolderChooser choose) { choose_folder_ = std::move(choose); }
    void set_pack_chooser(PackChooser choose) { choose_pack_ = std::move(choose); }
    const material::MaterialStore& store() const { return store_; }
    // Reads the teams' posts again (a team's pack or pictures changed).
    void show_team_posts();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // A picture for a new post: a file, or an image from the clipboard.
    struct NewPicture {
        QString file;
        QImage image;
    };

    void build();
    void fill();
    // The chosen post, as the list shows it.
    const material::Post* current_post() const;
    // Whether the chosen post is a team's.
    bool current_is_team_post() const;
    void current_changed();
    void fill_strip();
    // The chosen picture's place in the post: the first when none is chosen.
    std::size_t chosen_picture() const;
    void note(const QString& text);
    void tell(const QString& text);

    // In qt_material_window_actions.cpp.
    void new_post_from_clipboard();
    void new_post_from_files();
    // Checks and decodes the pictures away from the window's thread, then
    // makes the post of the text and the pictures taken, and names each
    // file refused with its reason.
    void make_post(const QString& text, const std::vector<NewPicture>& pictures);
    void copy_text();
    void copy_picture();
    void save_all();
    // Puts the chosen post's pictures at the places before the one at
    // `before`, and keeps them chosen.
    void move_pictures(const std::vector<std::size_t>& places, std::size_t before);
    // Opens 加水印… over the chosen post, its chosen picture previewed.
    void stamp();
    // Deletes at once; 撤销 in the status line and Ctrl+Z put it back, the
    // last deleted first, as the reply library does.
    void delete_current();
    void undo_delete();
    // In qt_material_packs.cpp: the chosen posts (more than one), else all
    // shown, to a pack; a pack's posts into the library.
    void export_pack();
    void import_pack();
    QString stored_path(const std::string& name) const;
    // The copies of the post's pictures at the places that a drag gives.
    std::vector<PictureCopyJob> drag_jobs(const material::Post& post,
                                          const std::vector<std::size_t>& places) const;
    // The files of the post's pictures at the places, copies fit to leave
    // the program; a drag waits until they are made (drag_ready), so only
    // a caller that did not wait has them made now.
    QList<QUrl> drag_copies(const material::Post& post, const std::vector<std::size_t>& places);
    // Starts the drag copies of every picture of the chosen post.
    void prepare_drag_copies();
    // Whether the copies a drag of the chosen post (or of the pictures chosen
    // in the strip) gives are made; else `go` is called once they are.
    bool drag_ready(bool strip, const std::function<void()>& go);

    HostServices& host_;
    material::MaterialStore store_;
    std::vector<team::TeamPost> team_posts_;
    FilesChooser choose_files_;
    FolderChooser choose_folder_;
    PackChooser choose_pack_;
    DragCopies drag_copies_{this};
    Thumbnails* thumbnails_ = nullptr;
    QLineEdit* search_ = nullptr;
    QListView* posts_ = nullptr;
    PostListModel* shown_ = nullptr;
    PictureStrip* strip_ = nullptr;
    QCheckBox* rewrite_ = nullptr;
    QPushButton* copy_picture_ = nullptr;
    QPushButton* delete_ = nullptr;             // never for a team's post
    std::vector<QPushButton*> post_buttons_;    // usable only with a post chosen
    std::vector<QPushButton*> picture_buttons_; // and only when it has pictures
    std::optional<material::Post> strip_post_;  // the post whose pictures the strip shows
    QLabel* note_ = nullptr;
    QTimer* note_timer_ = nullptr;
    QTimer* drag_copies_timer_ = nullptr; // the copies of the post she stays on
    QPushButton* undo_ = nullptr;
    std::vector<material::Post> deleted_; // the last deleted last
};
