#pragma once
// Long work off the window's thread: run on a thread of Qt's pool, its result
// handed back to the window's thread, to a receiver that may have gone by
// then (its answer is then dropped).
#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThreadPool>
#include <sys/resource.h>
#include <functional>
#include <memory>

// On Linux a thread's own niceness: that of the thread running the work.
inline constexpr int kBackgroundNiceness = 10;

template <typename Result>
void run_in_background(QObject* receiver, std::function<Result()> work,
                       std::function<void(Result)> done)
{
    QThreadPool::globalInstance()->start([receiver = QPointer<QObject>(receiver),
                                          work = std::move(work),
                                          done = std::move(done)]() mutable {
        // The window's thread comes first when both want the processor.
        setpriority(PRIO_PROCESS, 0, kBackgroundNiceness);
        auto result = std::make_shared<Result>(work());
        // Handed to the application, which outlives every receiver: the
        // receiver is asked for only on the window's thread. Work that ends
        // after the application has nowhere to go.
        QCoreApplication* application = QCoreApplication::instance();
        if (!application)
            return;
        QMetaObject::invokeMethod(
            application,
            [receiver, done = std::move(done), result] {
                if (receiver)
                    done(std::move(*result));
            },
            Qt::QueuedConnection);
    });
}
