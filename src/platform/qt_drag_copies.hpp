#pragma once
// The copies a drag out of the material window gives: made on threads of
// Qt's pool, each once, in a temporary folder that lives as long as the
// window. They are asked for when a post is chosen; a drag that starts
// before its copies are ready waits for them rather than making them on the
// window's thread, which would hold the window still while big pictures are
// decoded and written.
#include <QList>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>
#include <functional>
#include <set>
#include <vector>

#include "platform/qt_picture_export.hpp"

class DragCopies {
public:
    // `owner` receives the outcomes: copies that end after it are dropped.
    explicit DragCopies(QObject* owner) : owner_(owner) {}

    const QTemporaryDir& folder() const { return folder_; }
    // Starts the copies not asked for before.
    void prepare(const std::vector<PictureCopyJob>& jobs);
    // True when every copy of the jobs is done (written or failed); else
    // starts those not asked for, and `ready` is called on the window's
    // thread once they are all done.
    bool ready(const std::vector<PictureCopyJob>& jobs, std::function<void()> when_ready);
    // The copies of the jobs that were written.
    static QList<QUrl> files(const std::vector<PictureCopyJob>& jobs);

private:
    struct Waiting {
        std::vector<QString> targets;
        std::function<void()> ready;
    };
    void done(const std::vector<PictureCopyJob>& jobs);
    bool all_done(const std::vector<QString>& targets) const;

    QObject* owner_;
    QTemporaryDir folder_;
    std::set<QString> asked_;
    std::set<QString> done_;
    std::vector<Waiting> waiting_;
};
