#pragma once

#include "app/StopFlag.h"
#include "model/Order.h"

#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class AppState;

// The START/STOP print queue of an AppState: the dispatcher, the render and
// submit task with its submit marker, and the operator's job controls.
// Lives on the main thread; its CUPS job commands go out through the
// state's command lane.
class PrintQueue {
public:
    explicit PrintQueue(AppState& state);
    // Stops a rendering order; the state waits for its background work.
    ~PrintQueue();

    // Dispatches the next ready order when the switch is START and nothing
    // is being rendered.
    void tick();
    void start();
    void stop();
    void togglePause(const QString& id);
    void moveToFront(const QString& id);
    void cancel(const QString& id);
    void retry(const QString& id);

    static QString pdfFileName(const Order& order);

private:
    struct RenderJob;
    struct RenderOutcome;

    void dispatchNext();
    void rendered(const std::shared_ptr<const RenderJob>& job, qint64 pages);
    void finishRender(const RenderOutcome& outcome);
    // Runs a job command in the background after those asked for before it.
    void command(const QString& what, const QString& queue, qint64 job);

    AppState& m_state;
    std::optional<QString> m_busyOrder;
    QSet<QString> m_cancelRequested;
    StopFlag m_stopFlag;
};
