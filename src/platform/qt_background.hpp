#pragma once
// Long work off the window's thread: run on a thread of the program's pool, its result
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

// The program's own threads. Qt's global pool also runs Qt's own work that
// the window's thread waits for (a large image converted in parts, as in
// drawing): queued behind the program's long work there, every drawing of
// the window would wait for that work.
inline QThreadPool& background_pool()
{
    static QThreadPool* const pool = [] {
        // Its work ends before the application does, as that of Qt's pool.
        qAddPostRoutine([] { background_pool().waitForDone(); });
        return new QThreadPool;
    }();
    return *pool;
}

template <typename Result>
void run_in_background(QObject* receiver, std::function<Result()> work,
                       std::function<void(Result)> done)
{
    background_pool().start([receiver = QPointer<QObject>(receiver), work = std::move(work),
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
