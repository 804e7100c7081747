#include "platform/qt_drag_copies.hpp"

#include <QFileInfo>
#include <algorithm>

#include "platform/qt_background.hpp"

void DragCopies::prepare(const std::vector<PictureCopyJob>& jobs)
{
    std::vector<PictureCopyJob> asked;
    for (const PictureCopyJob& job : jobs)
        if (asked_.insert(job.target).second)
            asked.push_back(job);
    if (asked.empty())
        return;
    run_in_background<std::vector<QString>>(
        owner_, [asked] { return write_picture_copies(asked); },
        [this, asked](const std::vector<QString>&) { done(asked); });
}

bool DragCopies::all_done(const std::vector<QString>& targets) const
{
    return std::all_of(targets.begin(), targets.end(),
                       [this](const QString& target) { return done_.contains(target); });
}

bool DragCopies::ready(const std::vector<PictureCopyJob>& jobs, std::function<void()> when_ready)
{
    std::vector<QString> targets;
    targets.reserve(jobs.size());
    for (const PictureCopyJob& job : jobs)
        targets.push_back(job.target);
    if (all_done(targets))
        return true;
    prepare(jobs);
    waiting_.push_back({std::move(targets), std::move(when_ready)});
    return false;
}

void DragCopies::done(const std::vector<PictureCopyJob>& jobs)
{
    for (const PictureCopyJob& job : jobs)
        done_.insert(job.target);
    // Taken out before any is told: a drag told may ask again.
    std::vector<std::function<void()>> told;
    std::erase_if(waiting_, [&](Waiting& waiting) {
        if (!all_done(waiting.targets))
            return false;
        told.push_back(std::move(waiting.ready));
        return true;
    });
    for (const std::function<void()>& ready : told)
        ready();
}

QList<QUrl> DragCopies::files(const std::vector<PictureCopyJob>& jobs)
{
    QList<QUrl> files;
    for (const PictureCopyJob& job : jobs)
        if (QFileInfo::exists(job.target))
            files.push_back(QUrl::fromLocalFile(job.target));
    return files;
}
