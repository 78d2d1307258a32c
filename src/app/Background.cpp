/*
 * Every pool made by newExitWaitedPool is kept in one static list. The first pool registers a
 * post-routine that, at application teardown, drops each pool's queued work and waits for its
 * running work.
 */
#include "app/Background.h"

#include <vector>

namespace {

std::vector<QThreadPool*>& exitWaited()
{
    static std::vector<QThreadPool*> pools;
    return pools;
}

void waitForExitWaited()
{
    for (QThreadPool* pool : exitWaited()) {
        pool->clear();
        pool->waitForDone();
    }
}

} // namespace

QThreadPool* newExitWaitedPool(int maxThreads, QThread::Priority priority)
{
    if (exitWaited().empty())
        qAddPostRoutine(waitForExitWaited);
    auto* pool = new QThreadPool;
    pool->setMaxThreadCount(maxThreads);
    pool->setThreadPriority(priority);
    exitWaited().push_back(pool);
    return pool;
}
