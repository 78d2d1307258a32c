#pragma once

// Work that runs off the GUI thread and hands its result back to it.

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent>

#include <functional>

// A pool of its own for background work. The application object waits for
// its work as it goes: a result still to come would be posted to a freed
// object. Main thread.
QThreadPool* newExitWaitedPool(int maxThreads, QThread::Priority priority = QThread::InheritPriority);

// Runs `work` on `pool`, then `then` with its result on the main thread,
// only while `context` still exists. The guard is read on the main thread,
// where `context` dies. `pool` is the global one or one of newExitWaitedPool.
template <typename R>
void inBackground(QThreadPool* pool, QObject* context, std::function<R()> work,
                  std::function<void(const R&)> then)
{
    const QPointer<QObject> guard(context);
    QObject* home = QCoreApplication::instance();
    (void)QtConcurrent::run(pool, [work = std::move(work), then = std::move(then), guard, home] {
        R result = work();
        QMetaObject::invokeMethod(
            home,
            [guard, then, result = std::move(result)] {
                if (guard)
                    then(result);
            },
            Qt::QueuedConnection);
    });
}
