#include "platform/qt_stamp_dialog.hpp"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDrag>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>
#include <vector>

#include "host/qr_matrix.hpp"
#include "material/material_texts.hpp"
#include "material/material_window_texts.hpp"
#include "material/stamp_settings.hpp"
#include "platform/qt_background.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_picture_copy.hpp"
#include "platform/qt_picture_export.hpp"
#include "platform/qt_picture_reader.hpp"
#include "platform/qt_post_list_model.hpp"

namespace {

// The preview's box: small enough to stamp again on every key.
constexpr int kPreviewSide = 360;
// A pause in her typing this long, and the drag copies are made.
constexpr int kSettleMs = 700;

// The preview, which gives the stamped files when dragged out.
class PreviewLabel : public QLabel {
public:
    PreviewLabel(QWidget* parent, std::function<QList<QUrl>()> files)
        : QLabel(parent), files_(std::move(files))
    {
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton)
            pressed_at_ = event->position().toPoint();
        QLabel::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!(event->buttons() & Qt::LeftButton) ||
            (event->position().toPoint() - pressed_at_).manhattanLength() <
                QApplication::startDragDistance())
            return;
        const QList<QUrl> files = files_();
        if (files.isEmpty())
            return;
        auto* drag = new QDrag(this);
        drag->setMimeData(picture_files_data(files));
        if (!pixmap().isNull())
            drag->setPixmap(pixmap().scaled(96, 96, Qt::KeepAspectRatio));
        drag->exec(Qt::CopyAction);
    }

private:
    std::function<QList<QUrl>()> files_;
    QPoint pressed_at_;
};

// The picture, as the library decodes it, scaled to fit the preview.
QImage reduced_picture(const QString& path)
{
    const DecodedPicture decoded = decode_picture_file(path);
    if (decoded.image.isNull())
        return {};
    return decoded.image.scaled(kPreviewSide, kPreviewSide, Qt::KeepAspectRatio,
                                Qt::SmoothTransformation);
}

// A copy not written: its name, and why when its picture was refused.
QString not_written(const QString& target, const StampOutcome& outcome)
{
    const QString name = QFileInfo(target).fileName();
    return outcome.refusal ? name + ui_text(material::kRefusedFileSeparator) +
                                 to_desktop_text(material::refusal_message(*outcome.refusal))
                           : name;
}

} // namespace

StampDialog::StampDialog(QWidget* parent, HostServices& host, material::Post post,
                         QStringList sources, std::size_t chosen, FolderChooser choose_folder)
    : QDialog(parent), host_(host), post_(std::move(post)), sources_(std::move(sources)),
      chosen_(chosen), choose_folder_(std::move(choose_folder))
{
    setObjectName("StampDialog");
    setWindowTitle(ui_text(material::kStampCaption));
    build();
    run_in_background<QImage>(
        this, [path = sources_.value(static_cast<int>(chosen_))] { return reduced_picture(path); },
        [this](QImage reduced) {
            if (reduced.isNull()) {
                say(ui_text(material::kPictureUnreadable));
                return;
            }
            reduced_ = std::move(reduced);
            redraw();
        });
}

void StampDialog::build()
{
    const material::StampSettings settings = material::load_stamp_settings(host_);
    line_ = new QLineEdit(to_desktop_text(settings.line));
    line_->setObjectName("line");
    line_->setPlaceholderText(ui_text(material::kStampLineHint));
    address_ = new QLineEdit(to_desktop_text(settings.address));
    address_->setObjectName("address");
    address_->setPlaceholderText(ui_text(material::kStampAddressHint));
    corner_ = new QComboBox;
    corner_->setObjectName("corner");
    for (const std::string_view name : material::kCornerNames)
        corner_->addItem(ui_text(name));
    corner_->setCurrentIndex(static_cast<int>(settings.corner));
    percent_ = new QSlider(Qt::Horizontal);
    percent_->setObjectName("percent");
    percent_box_ = new QSpinBox;
    percent_box_->setObjectName("percentBox");
    percent_->setRange(material::kLeastStampPercent, material::kMostStampPercent);
    percent_box_->setRange(material::kLeastStampPercent, material::kMostStampPercent);
    percent_->setValue(settings.percent);
    percent_box_->setValue(settings.percent);
    connect(percent_, &QSlider::valueChanged, percent_box_, &QSpinBox::setValue);
    connect(percent_box_, &QSpinBox::valueChanged, percent_, &QSlider::setValue);

    preview_ = new PreviewLabel(this, [this] { return stamped_files(); });
    preview_->setObjectName("preview");
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setMinimumSize(kPreviewSide, kPreviewSide);
    preview_->setToolTip(ui_text(material::kStampPreviewHint));
    status_ = new QLabel(ui_text(material::kStampPreviewHint));
    status_->setObjectName("status");
    status_->setWordWrap(true);
    status_->setTextFormat(Qt::PlainText);

    auto* size = new QHBoxLayout;
    size->addWidget(percent_, 1);
    size->addWidget(percent_box_);
    auto* form = new QFormLayout;
    form->addRow(ui_text(material::kStampLineLabel), line_);
    form->addRow(ui_text(material::kStampAddressLabel), address_);
    form->addRow(ui_text(material::kStampCornerLabel), corner_);
    form->addRow(ui_text(material::kStampSizeLabel), size);

    struct Use {
        std::string_view caption;
        const char* name;
        void (StampDialog::*run)();
    };
    auto* uses = new QHBoxLayout;
    for (const Use& use :
         {Use{material::kCopyStampedButton, "copyStamped", &StampDialog::copy_stamped},
          Use{material::kSaveStampedButton, "saveStamped", &StampDialog::save_stamped},
          Use{material::kCloseButton, "close", &StampDialog::reject}}) {
        auto* button = new QPushButton(ui_text(use.caption));
        button->setObjectName(use.name);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, run = use.run] { (this->*run)(); });
        uses->addWidget(button);
        if (use.run == &StampDialog::save_stamped)
            save_ = button;
    }

    for (QLineEdit* field : {line_, address_})
        connect(field, &QLineEdit::textChanged, this, [this] { redraw(); });
    connect(corner_, &QComboBox::currentIndexChanged, this, [this] { redraw(); });
    connect(percent_, &QSlider::valueChanged, this, [this] { redraw(); });
    settle_ = new QTimer(this);
    settle_->setSingleShot(true);
    settle_->setInterval(kSettleMs);
    connect(settle_, &QTimer::timeout, this, [this] { prepare_drag_copies(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(preview_, 1);
    layout->addLayout(uses);
    layout->addWidget(status_);
}

StampContent StampDialog::content() const
{
    return {line_->text().trimmed(), address_->text().trimmed(),
            static_cast<material::Corner>(corner_->currentIndex()), percent_->value()};
}

std::optional<std::string_view> StampDialog::refusal() const
{
    const StampContent stamp = content();
    if (stamp.line.isEmpty() && stamp.address.isEmpty())
        return material::kStampNeedsContent;
    if (!stamp.address.isEmpty() && !encode_qr(stamp.address.toUtf8().toStdString()))
        return material::kStampAddressTooLong;
    return std::nullopt;
}

void StampDialog::redraw()
{
    settle_->start();
    const std::optional<std::string_view> why = refusal();
    say(why ? ui_text(*why) : ui_text(material::kStampPreviewHint));
    if (reduced_.isNull())
        return;
    // The picture as it is while the fields cannot be stamped.
    preview_->setPixmap(QPixmap::fromImage(why ? reduced_ : stamped_picture(reduced_, content())));
}

bool StampDialog::use()
{
    if (const std::optional<std::string_view> why = refusal()) {
        say(ui_text(*why));
        return false;
    }
    const StampContent stamp = content();
    material::StampSettings settings{from_desktop_text(stamp.line),
                                     from_desktop_text(stamp.address), stamp.corner, stamp.percent};
    if (settings != material::load_stamp_settings(host_))
        material::save_stamp_settings(host_, settings, [alive = QPointer(this)](bool written) {
            if (alive && !written)
                alive->say(ui_text(material::kStampSettingsNotSaved));
        });
    return true;
}

void StampDialog::copy_stamped()
{
    if (!use())
        return;
    run_in_background<QImage>(
        this,
        [path = sources_.value(static_cast<int>(chosen_)), stamp = content()] {
            DecodedPicture decoded = decode_picture_file(path);
            return decoded.image.isNull()
                       ? QImage()
                       : without_metadata(stamped_picture(std::move(decoded.image), stamp));
        },
        [this](const QImage& stamped) {
            if (stamped.isNull()) {
                say(ui_text(material::kPictureUnreadable));
                return;
            }
            QApplication::clipboard()->setImage(stamped);
            say(ui_text(material::kStampedCopied));
        });
}

void StampDialog::save_stamped()
{
    if (!use())
        return;
    const QString folder = choose_folder_(this);
    if (folder.isEmpty())
        return;
    const std::vector<StampJob> jobs = jobs_into(folder);
    save_->setEnabled(false);
    say(ui_text(material::kStampSaving));
    run_in_background<std::vector<StampOutcome>>(
        this, [jobs, stamp = content()] { return stamp_picture_files(jobs, stamp); },
        [this, jobs, folder](const std::vector<StampOutcome>& outcomes) {
            save_->setEnabled(true);
            int saved = 0;
            QStringList failed;
            for (std::size_t i = 0; i < outcomes.size(); ++i) {
                if (outcomes[i].written)
                    ++saved;
                else
                    failed.push_back(not_written(jobs[i].target, outcomes[i]));
            }
            QString line = ui_text(material::kPicturesSavedBefore) + QString::number(saved) +
                           ui_text(material::kPicturesSavedAfter) +
                           QDir::toNativeSeparators(folder);
            if (!failed.isEmpty())
                line += '\n' + ui_text(material::kPicturesNotSaved) + failed.join(u'、');
            say(line);
        });
}

std::vector<StampJob> StampDialog::jobs_into(const QString& folder) const
{
    std::vector<StampJob> jobs;
    for (std::size_t i = 0; i < post_.pictures.size(); ++i)
        jobs.push_back(
            {sources_.value(static_cast<int>(i)),
             QDir(folder).filePath(picture_copy_name(post_.number, i, post_.pictures[i]))});
    return jobs;
}

QString StampDialog::next_drag_folder()
{
    // A folder of its own: copies being made never write over those a
    // drop may still be reading.
    QString folder = drag_folder_.filePath(QString::number(++drag_rounds_));
    QDir().mkpath(folder);
    return folder;
}

void StampDialog::keep_drag_copies(const StampContent& stamp, const QString& folder)
{
    if (drag_copies_)
        QDir(drag_copies_->folder).removeRecursively();
    drag_copies_ = DragCopies{stamp, folder};
}

void StampDialog::prepare_drag_copies()
{
    const StampContent stamp = content();
    if (preparing_ || refusal() || (drag_copies_ && drag_copies_->stamp == stamp))
        return;
    preparing_ = true;
    const QString folder = next_drag_folder();
    run_in_background<bool>(
        this,
        [jobs = jobs_into(folder), stamp] {
            stamp_picture_files(jobs, stamp);
            return true;
        },
        [this, stamp, folder](bool) {
            preparing_ = false;
            if (stamp == content() && !(drag_copies_ && drag_copies_->stamp == stamp))
                keep_drag_copies(stamp, folder);
            else
                QDir(folder).removeRecursively();
            // The fields changed meanwhile: made again as they are now.
            prepare_drag_copies();
        });
}

QList<QUrl> StampDialog::stamped_files()
{
    if (!use())
        return {};
    const StampContent stamp = content();
    if (!drag_copies_ || drag_copies_->stamp != stamp) {
        // Not made in the background yet: made now, over all cores, as a
        // drag cannot wait.
        const QString folder = next_drag_folder();
        stamp_picture_files(jobs_into(folder), stamp);
        keep_drag_copies(stamp, folder);
    }
    QList<QUrl> files;
    for (const StampJob& job : jobs_into(drag_copies_->folder))
        if (QFileInfo::exists(job.target))
            files.push_back(QUrl::fromLocalFile(job.target));
    return files;
}

void StampDialog::say(const QString& line)
{
    status_->setText(line);
}
