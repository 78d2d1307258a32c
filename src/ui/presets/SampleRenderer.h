#pragma once

// Runs the sample renders of an editor window in the background. Each
// request takes a generation: a result arrives (on the main thread, through
// finished()) only while no later request or clear() came after it, and a
// superseded request that has not started yet is skipped. The work gets only
// the copies it was given. A late result of a destroyed renderer is dropped.

#include <QImage>
#include <QList>
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QThreadPool;

class SampleRenderer : public QObject {
    Q_OBJECT
public:
    // The images of one render; none when it failed.
    using Result = std::optional<QList<QImage>>;
    using Work = std::function<Result()>;

    // Works on `pool`, the global pool when none is given.
    explicit SampleRenderer(QObject* parent = nullptr, QThreadPool* pool = nullptr);
    ~SampleRenderer() override;

    void request(Work work);
    // Supersedes every request made so far.
    void clear();
    // Requests whose results are still to come or to be dropped.
    int pending() const { return m_pending; }

Q_SIGNALS:
    void finished(const SampleRenderer::Result& result);

private:
    QThreadPool* m_pool;
    std::shared_ptr<std::atomic<quint64>> m_generation = std::make_shared<std::atomic<quint64>>(0);
    int m_pending = 0;
};
