#pragma once

#include "app/StopFlag.h"
#include "model/Order.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <optional>

class StateAccess;

// The START/STOP print queue of the application state: the dispatcher, the
// render and submit task with its submit marker, and the operator's job
// controls. Lives on the main thread; its CUPS job commands go out through
// a command lane of its own, one at a time in call order.
class PrintQueue {
public:
    explicit PrintQueue(StateAccess& state);
    // Stops a rendering order and waits for the job commands that are out;
    // the state waits for the rest of its background work.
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

    // While held, a finished render waits instead of going to CUPS (or,
    // in PDF mode, being recorded); letting go carries it on.
    void holdSubmission(bool hold);

    static QString pdfFileName(const Order& order);

private:
    struct RenderJob;
    struct RenderOutcome;

    void dispatchNext();
    void rendered(const std::shared_ptr<const RenderJob>& job, qint64 pages);
    void finishRender(const RenderOutcome& outcome);
    // The job commands run in the background, one at a time in call order;
    // a failure reaches the banner, a success clears it.
    void cancelJob(const QString& queue, qint64 job);
    // Holds the order's job through the command lane, but only a job CUPS
    // has not begun: CUPS prints a held job again from its start once it is
    // released. The state is asked just before the hold; an order whose job
    // is not held goes back to submitted with a notice (notHeld).
    void holdJob(const Order& order);
    // Releases the job unless CUPS says it is not held.
    void releaseJob(const Order& order);
    void notHeld(const QString& id, qint64 job, bool begun);
    void holdAnswered(const QString& id);
    // Runs `next` now, or keeps it for holdSubmission(false).
    void whenSubmitting(std::function<void()> next);

    StateAccess& m_state;
    std::optional<QString> m_busyOrder;  // the order the render task works on
    QSet<QString> m_cancelRequested;     // cancelled or stopped while rendering
    // Shared with the render task, which asks it before each photo.
    std::shared_ptr<StopFlag> m_stopFlag = std::make_shared<StopFlag>();
    // Holds still waiting for CUPS, per order; such an order holds the
    // queue as a submitted one does.
    QHash<QString, int> m_holding;
    bool m_submitHeld = false;
    std::function<void()> m_waiting;
    QThreadPool m_commandLane;
};
