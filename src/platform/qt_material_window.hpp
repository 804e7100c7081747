#pragma once
// The material library window: posts newest first, each with the first
// lines of its text and its pictures' thumbnails, under a search field that
// finds them by typing (pinyin initials too). A post is made from the
// clipboard (新建素材), from chosen picture files, or from files dropped on
// the window. The chosen post's pictures lie in a strip below the list; the
// buttons under it copy its text (rewritten by the journal assistant's
// phrases when asked) or one picture, stamp its pictures (加水印…), save all
// its pictures to a folder, or delete it. A post or a picture dragged out of
// the window gives its pictures as files, copies without EXIF. Posts go to
// and come from material packs, for another seller or computer.
#include <QDialog>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/host_services.hpp"
#include "material/material_store.hpp"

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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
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
    // Opens 加水印… over the chosen post, its chosen picture previewed.
    void stamp();
    void delete_current();
    // In qt_material_packs.cpp: the chosen posts (more than one), else all
    // shown, to a pack; a pack's posts into the library.
    void export_pack();
    void import_pack();
    QString stored_path(const std::string& name) const;
    // The files of the post's pictures at the places, copies fit to leave
    // the program, made now unless made before.
    QList<QUrl> drag_copies(const material::Post& post, const std::vector<std::size_t>& places);
    // Makes the chosen post's drag copies in the background, so that a drag
    // finds them ready.
    void prepare_drag_copies(const material::Post& post);

    HostServices& host_;
    material::MaterialStore store_;
    FilesChooser choose_files_;
    FolderChooser choose_folder_;
    PackChooser choose_pack_;
    QTemporaryDir drag_folder_;
    std::set<QString> copies_asked_; // drag copies made or being made
    Thumbnails* thumbnails_ = nullptr;
    QLineEdit* search_ = nullptr;
    QListView* posts_ = nullptr;
    PostListModel* shown_ = nullptr;
    PictureStrip* strip_ = nullptr;
    QCheckBox* rewrite_ = nullptr;
    QPushButton* copy_picture_ = nullptr;
    std::vector<QPushButton*> post_buttons_;    // usable only with a post chosen
    std::vector<QPushButton*> picture_buttons_; // and only when it has pictures
    std::optional<material::Post> strip_post_;  // the post whose pictures the strip shows
    QLabel* note_ = nullptr;
    QTimer* note_timer_ = nullptr;
};
