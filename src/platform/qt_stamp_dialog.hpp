#pragma once
// 加水印…: the seller's stamp (her WeChat id line, the address of her QR code,
// a corner and a size, prefilled from 配置.ini [水印]) over a reduced copy of
// one of the post's pictures, redrawn as she types. The chosen picture
// stamped goes to the clipboard, all of the post's pictures stamped go to a
// folder or are dragged out of the preview; the originals are only read, and
// what she set is saved back to [水印] when she uses it.
#include <QDialog>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "host/host_services.hpp"
#include "material/material_store.hpp"
#include "platform/qt_stamp.hpp"
#include "platform/qt_stamp_files.hpp"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;

class StampDialog : public QDialog {
    Q_OBJECT
public:
    using FolderChooser = std::function<QString(QWidget* parent)>;

    // `sources` are the post's stored pictures in its order; `chosen` is the
    // one previewed and copied.
    StampDialog(QWidget* parent, HostServices& host, material::Post post, QStringList sources,
                std::size_t chosen, FolderChooser choose_folder);

    // The post's pictures stamped as the fields stand, as files fit to leave
    // the program (made now unless made for these fields before); none when
    // the fields cannot be stamped.
    QList<QUrl> stamped_files();

private:
    void build();
    StampContent content() const;
    // Why the fields cannot be stamped: nothing to stamp, or an address too
    // long for a QR code.
    std::optional<std::string_view> refusal() const;
    void redraw();
    // The post's pictures as stamped copies in the folder, named as the
    // window names its copies (素材12-3.jpg).
    std::vector<StampJob> jobs_into(const QString& folder) const;
    // After a pause in her typing, the drag copies for the fields as they
    // stand are made in the background, so that a drag finds them ready.
    void prepare_drag_copies();
    QString next_drag_folder();
    // The copies ready, the older ones removed.
    void keep_drag_copies(const StampContent& stamp, const QString& folder);
    // The fields saved to [水印] when used; false (and the line said) when
    // they cannot be stamped.
    bool use();
    void copy_stamped();
    void save_stamped();
    void say(const QString& line);

    HostServices& host_;
    material::Post post_;
    QStringList sources_;
    std::size_t chosen_;
    FolderChooser choose_folder_;
    QImage reduced_; // the chosen picture, scaled down for the preview
    QTemporaryDir drag_folder_;
    struct DragCopies {
        StampContent stamp;
        QString folder; // of drag_folder_, one for each set of fields
    };
    std::optional<DragCopies> drag_copies_; // made and ready
    bool preparing_ = false;
    int drag_rounds_ = 0;
    QTimer* settle_ = nullptr;
    QLineEdit* line_ = nullptr;
    QLineEdit* address_ = nullptr;
    QComboBox* corner_ = nullptr;
    QSlider* percent_ = nullptr;
    QSpinBox* percent_box_ = nullptr;
    QLabel* preview_ = nullptr;
    QPushButton* save_ = nullptr;
    QLabel* status_ = nullptr;
};
