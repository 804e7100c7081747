#include "platform/qt_pack_import.hpp"

#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>

#include "host/charset.hpp"
#include "library/library_window_texts.hpp"
#include "platform/qt_background.hpp"
#include "platform/qt_desktop_text.hpp"
#include "platform/qt_reply_editor.hpp"

void PackImport::start(QWidget* parent, HostServices& host, library::LibraryService& library,
                       const Text& path, Finished finished)
{
    auto* import = new PackImport(parent, host, library, std::move(finished));
    import->background_ = library.import_takes_long(host, path);
    import->propose(path);
}

PackImport::PackImport(QWidget* parent, HostServices& host, library::LibraryService& library,
                       Finished finished)
    : QObject(parent), parent_(parent), host_(host), library_(library),
      finished_(std::move(finished)), progress_(new QProgressDialog(parent))
{
    progress_->setObjectName("importProgress");
    progress_->setWindowTitle(ui_text(library::kLibraryCaption));
    progress_->setCancelButtonText(ui_text(library::kCancelButton));
    // No steps to count: a moving bar while it works.
    progress_->setRange(0, 0);
    progress_->setAutoClose(false);
    progress_->setAutoReset(false);
    progress_->setWindowModality(Qt::WindowModal);
    connect(progress_, &QProgressDialog::canceled, this, [this] { cancel(); });
}

template <typename Result>
void PackImport::run(std::function<Result()> work, std::function<void(Result)> done)
{
    if (!background_) {
        done(work());
        return;
    }
    progress_->show();
    run_in_background<Result>(this, std::move(work), std::move(done));
}

void PackImport::propose(const Text& path)
{
    progress_->setLabelText(ui_text(library::kImportReadingLine));
    run<std::optional<library::ImportProposal>>(
        [work = library_.proposing_import(path), stop = stop_.get_token()] { return work(stop); },
        [this](const std::optional<library::ImportProposal>& proposal) { proposed(proposal); });
}

void PackImport::proposed(const std::optional<library::ImportProposal>& proposal)
{
    progress_->hide();
    if (!proposal) {
        end();
        return;
    }
    if (!proposal->refusal.empty()) {
        tell_seller(parent_, to_desktop_text(proposal->refusal));
        end();
        return;
    }
    const Text caption = gbk(library::kLibraryCaption);
    if (host_.message_box(proposal->question, MessageButtons::YesNo, caption) !=
        MessageAnswer::Yes) {
        end();
        return;
    }
    const bool replace_edited = !proposal->edited_question.empty() &&
                                host_.message_box(proposal->edited_question, MessageButtons::YesNo,
                                                  caption) == MessageAnswer::Yes;
    import(proposal->plan, replace_edited);
}

void PackImport::import(const library::ImportPlan& plan, bool replace_edited)
{
    if (!background_) {
        // Small enough to change at once: saved in order like any change.
        finished_(library_.import(host_, plan, replace_edited));
        end();
        return;
    }
    saving_ = true;
    progress_->setLabelText(ui_text(library::kImportSavingLine));
    progress_->show();
    library_.import_in_order(
        host_, plan, replace_edited, stop_.get_token(),
        [self = QPointer<PackImport>(this)](std::optional<library::ImportSaving> saving) {
            if (self)
                self->imported(std::move(saving));
        });
}

void PackImport::imported(std::optional<library::ImportSaving> saving)
{
    progress_->hide();
    // Stopped before the file was written: nothing changed.
    if (saving)
        finished_(library_.take_import(std::move(*saving)));
    end();
}

void PackImport::cancel()
{
    stop_.request_stop();
    if (!saving_) {
        // Nothing has changed yet, and nothing will: what the reading gives
        // is dropped with this import.
        end();
        return;
    }
    // The save stops before it writes, if it has not written yet; its answer
    // tells which.
    progress_->setLabelText(ui_text(library::kImportCancellingLine));
    progress_->setCancelButton(nullptr);
    progress_->show();
}

void PackImport::end()
{
    progress_->deleteLater();
    deleteLater();
}
