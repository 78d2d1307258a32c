/*
 * Runs render work on a thread pool and delivers only the newest result. A shared atomic counter
 * holds the current generation: request() raises it and tags its work, and the tag is checked
 * against the counter both by the worker before it starts and by the watcher on the main thread.
 * Workers hold their own shared_ptr to the counter, so they can still read it after the renderer
 * is gone.
 */
#include "ui/presets/SampleRenderer.h"

#include "model/AppError.h"

#include <QFutureWatcher>
#include <QThreadPool>
#include <QtConcurrent>

SampleRenderer::SampleRenderer(QObject* parent, QThreadPool* pool)
    : QObject(parent), m_pool(pool ? pool : QThreadPool::globalInstance())
{
}

SampleRenderer::~SampleRenderer()
{
    // Work still queued is skipped; running work finishes into nothing.
    ++*m_generation;
}

void SampleRenderer::request(Work work)
{
    // Raising the counter makes every earlier tag stale; of requests tagged 1 and 2, only the
    // result of 2 is emitted.
    const quint64 generation = ++*m_generation;
    auto current = m_generation;
    auto* watcher = new QFutureWatcher<Result>(this);
    // Counted per watcher and lowered in its finished handler even when the result is dropped.
    ++m_pending;
    connect(watcher, &QFutureWatcher<Result>::finished, this, [this, watcher, current, generation] {
        --m_pending;
        // deleteLater, because this runs inside the watcher's own signal.
        watcher->deleteLater();
        if (current->load() != generation)
            return;
        Q_EMIT finished(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(m_pool, [work = std::move(work), current, generation]() -> Result {
        // Work superseded while still queued is skipped before it runs.
        if (current->load() != generation)
            return std::nullopt;
        // Any exception becomes nullopt, the same as a failed render, so none escapes into the
        // pool thread.
        try {
            return work();
        } catch (...) {
            return std::nullopt;
        }
    }));
}

// Raises the counter without tagging new work, so every outstanding tag is stale.
void SampleRenderer::clear() { ++*m_generation; }
