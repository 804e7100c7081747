#pragma once
// A large reply pack imported while the window goes on answering: read and
// weighed in the background behind a progress line with 取消, the questions
// put as for any pack, then imported and saved on the writing thread, in order
// with the saves of other changes and of the settings. 取消 while
// the pack is read leaves everything as it was at once; while it is saved,
// the save stops before the file is written if it still can, and an import
// already written stands and shows in the list.
#include <QObject>
#include <functional>
#include <optional>
#include <stop_token>

#include "host/host_services.hpp"
#include "library/library_service.hpp"

class QProgressDialog;
class QWidget;

class PackImport : public QObject {
    Q_OBJECT
public:
    using Finished = std::function<void(const library::ChangeOutcome& outcome)>;

    // Starts the import of the pack; `finished` gets the outcome once the
    // library has changed (not after 取消, a refusal or a No). The import
    // belongs to `parent` and ends with it.
    static void start(QWidget* parent, HostServices& host, library::LibraryService& library,
                      const Text& path, Finished finished);

private:
    PackImport(QWidget* parent, HostServices& host, library::LibraryService& library,
               Finished finished);
    void propose(const Text& path);
    void proposed(const std::optional<library::ImportProposal>& proposal);
    void import(const library::ImportPlan& plan, bool replace_edited);
    void imported(std::optional<library::ImportSaving> saving);
    void cancel();
    void end();
    // The work on a thread of its own for a large pack or library, behind
    // the progress line; at once for a small one.
    template <typename Result>
    void run(std::function<Result()> work, std::function<void(Result)> done);

    QWidget* parent_;
    HostServices& host_;
    library::LibraryService& library_;
    Finished finished_;
    QProgressDialog* progress_;
    std::stop_source stop_;
    bool background_ = false;
    bool saving_ = false;
};
