// The START/STOP print queue: the heartbeat, the dispatcher, the render and
// submit task and the operator's job controls.

#include "app/AppState.h"

#include "app/AppStateWork.h"
#include "app/SubmitMarker.h"
#include "model/AppError.h"
#include "model/FileName.h"
#include "model/TextHelpers.h"
#include "printer/PrintGeometry.h"
#include "store/Storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

// What the render task works on: values captured at dispatch, never the
// state's fields.
struct AppState::RenderJob {
    Order order;                    // as stored at dispatch, rendering
    // In PDF mode the written file is the result. Otherwise rendered takes the job on to CUPS.
    bool pdfMode = false;
    QString queue;                  // effectiveQueue at dispatch
    QString spool;                  // where the submit marker goes
    QString file;                   // the PDF being written
    std::optional<ColorSpace> space; // the paper's profile, looked up at dispatch
};

// Carried back to finishRender on the main thread. An error means failure or interruption. No
// error and no job means a saved PDF. A job means CUPS took the file.
struct AppState::RenderOutcome {
    QString id;
    QString queue;
    QString fileName;
    qint64 pages = 0;
    std::optional<qint64> job{};    // none in PDF mode
    std::optional<QString> error{};
};

namespace {

// Only these two states hold back dispatch, so at most one order is being rendered or waits in
// CUPS at a time. Paused orders do not block.
bool blocksQueue(OrderState s) { return s == OrderState::rendering || s == OrderState::submitted; }

} // namespace

QString AppState::pdfFileName(const Order& order)
{
    // The order number leads, so files for orders with the same display name still get different
    // names.
    return fileNameWith(order.id + QLatin1Char(' '), order.displayName(), QStringLiteral(".pdf"), 60);
}

void AppState::tick()
{
    // Printer state and submitted jobs are refreshed before dispatch, so dispatchNext decides on
    // this tick's state.
    refreshPrinter(false);
    pollSubmitted();
    if (m_running && !m_busyOrder)
        dispatchNext();
}

void AppState::dispatchNext()
{
    for (const Order& o : std::as_const(m_orders))
        if (blocksQueue(o.state))
            return;
    std::optional<Order> next;
    // Takes the first ready order in activeOrders' order.
    for (const Order& o : activeOrders())
        if (o.state == OrderState::ready) {
            next = o;
            break;
        }
    if (!next)
        return;

    const bool pdfMode = m_settings.pdfMode;
    const QString queue = effectiveQueue();
    const PrinterKind kind = m_profile.kind;
    Order order = *next;

    if (!pdfMode) {
        // A printer that is not ready, or a different queue, leaves the order ready; the next tick
        // tries again.
        if (!m_printer.ready() || m_printer.queue != queue)
            return;
        if (kind.isRoll()) {
            if (order.paper) {
                order.paper.reset();
                if (!persist(order))
                    return;
            }
            // Widths are in mm. Example: order 152.0 with 152.4 installed → difference 0.4, kept.
            // With 210 installed, the preset is checked against the new roll: if it fits, the
            // order takes that width, otherwise it fails with a message.
            if (std::abs(order.rollWidth - m_settings.rollWidth) > 0.6) {
                try {
                    PrintGeometry::make(order.preset, m_settings.rollWidth);
                    order.rollWidth = m_settings.rollWidth;
                    if (!persist(order))
                        return;
                } catch (const std::exception&) {
                    order.state = OrderState::failed;
                    order.message = order.preset.name + QStringLiteral(" takılı ") + fmtMM(m_settings.rollWidth)
                                    + QStringLiteral(" mm ruloya uymuyor. Ruloyu değiştirin veya preseti düzenleyin.");
                    persist(order);
                    return;
                }
            }
        } else {
            // The order's paper is kept while the printer still offers it. Otherwise a new one is
            // chosen. No paper, or a preset that does not fit, fails the order.
            std::optional<PaperSize> paper = order.paper;
            if (!paper || !allPapers().contains(*paper))
                paper = paperFor(order.preset);
            bool fits = paper.has_value();
            if (fits) {
                try {
                    PrintGeometry::make(order.preset, order.rollWidth, paper);
                } catch (const std::exception&) {
                    fits = false;
                }
            }
            if (!fits) {
                order.state = OrderState::failed;
                order.message = order.preset.name + QLatin1Char(' ') + m_profile.title()
                                + QStringLiteral(" yazıcısındaki kâğıtlara sığmıyor. Kâğıt Ölçüleri'nden "
                                                 "uygun ölçü ekleyin.");
                persist(order);
                return;
            }
            if (paper != order.paper) {
                order.paper = paper;
                if (!persist(order))
                    return;
            }
        }
    }

    // Takes the stored copy back, so any changes persisted above are carried forward.
    order = orderById(order.id).value_or(order);
    order.state = OrderState::rendering;
    order.message = QStringLiteral("Baskı hazırlanıyor…");
    // An order the archive does not know as rendering is not printed: its
    // outcome could not be recorded either.
    if (!persist(order))
        return;

    m_busyOrder = order.id;
    // Clears any leftover cancel request or stop flag from an earlier run of the same order, so it
    // cannot stop this run.
    m_cancelRequested.remove(order.id);
    m_stopFlag.clear(order.id);

    auto job = std::make_shared<RenderJob>();
    job->order = order;
    job->pdfMode = pdfMode;
    job->queue = queue;
    job->spool = spoolFolder();
    // PDF mode writes straight into pdfFolder. Printer mode writes into the spool, and the file is
    // removed once submitted or refused.
    const QString folder = pdfMode ? m_settings.pdfFolder : job->spool;
    job->file = QDir(folder).filePath(pdfFileName(order));
    // Looked up here, on the main thread, so the printer kind is the one in
    // force at dispatch even if a refresh changes it while rendering.
    if (kind.isRoll() || pdfMode)
        if (std::optional<OutputSpace> space = m_render->colorSpace(order.preset.media))
            job->space = space->first;

    std::shared_ptr<const RenderJob> shared = job;
    // Runs off the main thread and sees only the captured job. In printer mode a finished render
    // hands over to rendered; otherwise, or on an error, finishRender gets the outcome.
    runInBackground([this, shared, render = m_render, folder]() -> std::function<void()> {
        const RenderJob& j = *shared;
        RenderOutcome out{.id = j.order.id, .queue = j.queue, .fileName = QFileInfo(j.file).fileName()};
        QDir().mkpath(folder);
        try {
            const QString id = j.order.id;
            // The callback reads m_stopFlag for this order, which stop and cancel set from the
            // main thread.
            const qint64 pages = render->writePDF(j.order, m_storage, j.file, j.space,
                                                  [this, id] { return m_stopFlag.isSet(id); });
            if (!j.pdfMode)
                return [this, shared, pages] { rendered(shared, pages); };
            out.pages = pages;
        } catch (const std::exception& e) {
            if (!j.pdfMode)
                QFile::remove(j.file);
            out.error = errorText(e);
        }
        return [this, out] { finishRender(out); };
    });
}

// Main thread, between rendering and submission: a STOP or cancel that came
// while rendering keeps the file from CUPS.
void AppState::rendered(const std::shared_ptr<const RenderJob>& job, qint64 pages)
{
    // This check runs on the main thread, so it sees m_running and m_cancelRequested as stop and
    // cancel left them.
    const QString id = job->order.id;
    if (m_cancelRequested.contains(id) || !m_running) {
        QFile::remove(job->file);
        finishRender(RenderOutcome{.id = id,
                                   .queue = job->queue,
                                   .fileName = QFileInfo(job->file).fileName(),
                                   .error = QStringLiteral("STOP / iptal: gönderilmedi.")});
        return;
    }
    runInBackground([this, job, pages, cups = m_cups]() -> std::function<void()> {
        const Order& order = job->order;
        RenderOutcome out{.id = order.id,
                          .queue = job->queue,
                          .fileName = QFileInfo(job->file).fileName(),
                          .pages = pages};
        // A last printer check just before submission. A printer that stopped during rendering
        // gets no job.
        const PrinterSnapshot last = cups->snapshot(job->queue);
        if (!last.ready()) {
            out.error = QStringLiteral("Son kontrol: ") + last.summary() + QStringLiteral(". Gönderilmedi.");
        } else {
            try {
                const PrintGeometry geometry = PrintGeometry::make(order.preset, order.rollWidth, order.paper);
                const QStringList options =
                    cups->jobOptions(job->queue, order.preset, geometry, job->space.has_value());
                const QString title = order.id + QLatin1Char(' ') + order.displayName();
                // Recorded before lp runs: a crash after lp took the job must
                // not let the next start print the order again.
                if (!SubmitMarker{order.id, title, job->queue}.write(job->spool))
                    throw AppError(QStringLiteral("Gönderim kaydı yazılamadı; iş gönderilmedi."));
                out.job = cups->submit(job->queue, job->file, title, options);
            } catch (const std::exception& e) {
                out.error = errorText(e);
            }
        }
        // CUPS keeps its own copy of a submitted file.
        QFile::remove(job->file);
        return [this, out] { finishRender(out); };
    });
}

void AppState::finishRender(const RenderOutcome& outcome)
{
    // Cleared first, so the next tick can dispatch even when the outcome is discarded below.
    m_busyOrder.reset();
    const std::optional<Order> live = orderById(outcome.id);
    if (!live)
        return; // the archive was reloaded; its copy is recovered at the next start
    // remove both reports and uses up the request. Example: STOP during rendering set the order to
    // ready, so s is ready and interrupted is true, and the order takes the outcome.
    const bool interrupted = m_cancelRequested.remove(outcome.id);
    const OrderState s = live->state;
    // Only the order as dispatch left it, or as STOP or cancel left it, takes
    // the outcome; one that moved on otherwise (completed by hand, …) keeps
    // its state. A job that went out for it anyway is cancelled when asked.
    const bool applies = s == OrderState::rendering
                         || (interrupted && (s == OrderState::ready || s == OrderState::cancelled));
    if (!applies) {
        if (outcome.job && interrupted)
            m_cups->cancelJob(outcome.queue, *outcome.job);
        SubmitMarker::remove(spoolFolder(), outcome.id);
        return;
    }

    Order order = *live;
    if (outcome.error) {
        // An error never reopens a cancelled order. An interrupted order, or any error after STOP,
        // returns to ready; any other error fails the order.
        if (s != OrderState::cancelled) {
            if (interrupted || !m_running) {
                order.state = OrderState::ready;
                order.message = QStringLiteral("Durduruldu; START ile devam eder.");
            } else {
                order.state = OrderState::failed;
                order.message = *outcome.error;
            }
        }
    } else if (!outcome.job) {
        order.state = OrderState::completed;
        order.completedAt = now();
        order.printedSheets = outcome.pages;
        order.printer = QStringLiteral("PDF");
        order.message = QStringLiteral("PDF kaydedildi: ") + outcome.fileName;
    } else {
        order.jobID = outcome.job;
        order.printer = outcome.queue;
        order.state = OrderState::submitted;
        order.message = QStringLiteral("CUPS kuyruğuna iletildi (iş ") + QString::number(*outcome.job)
                        + QStringLiteral(", ") + QString::number(outcome.pages) + QStringLiteral(" sayfa).");
        // A cancel that came while lp ran cancels the job that came out of it.
        if (interrupted) {
            m_cups->cancelJob(outcome.queue, *outcome.job);
            order.state = OrderState::cancelled;
        }
    }
    // The marker goes only once the archive knows the outcome.
    if (persist(order))
        SubmitMarker::remove(spoolFolder(), outcome.id);
}

void AppState::start()
{
    // Paused jobs that CUPS holds are released and go back to submitted. Paused orders with no job
    // go back to ready. tick then dispatches at once.
    setRunning(true);
    for (Order order : activeOrders()) {
        if (order.state != OrderState::paused)
            continue;
        if (order.jobID) {
            m_cups->release(order.printer, *order.jobID);
            order.state = OrderState::submitted;
        } else {
            order.state = OrderState::ready;
        }
        order.message.clear();
        persist(order);
    }
    tick();
}

void AppState::stop()
{
    setRunning(false);
    // The rendering order goes back to ready at once and is flagged. finishRender later sees it as
    // interrupted and keeps it ready. Ready orders are left alone; with m_running false they are
    // not dispatched.
    if (m_busyOrder) {
        std::optional<Order> busy = orderById(*m_busyOrder);
        if (busy && busy->state == OrderState::rendering) {
            m_cancelRequested.insert(busy->id);
            m_stopFlag.set(busy->id);
            busy->state = OrderState::ready;
            busy->message = QStringLiteral("STOP ile durduruldu.");
            persist(*busy);
        }
    }
    for (Order order : activeOrders()) {
        if (order.state != OrderState::submitted)
            continue;
        if (order.jobID)
            m_cups->hold(order.printer, *order.jobID);
        order.state = OrderState::paused;
        order.message = QStringLiteral("Duraklatıldı. Yazıcıya daha önce alınmış kâğıt geri çağrılamaz.");
        persist(order);
    }
}

void AppState::togglePause(const QString& id)
{
    std::optional<Order> order = orderById(id);
    if (!order)
        return;
    // Only a submitted order with a job can be held. A paused order without a job goes back to
    // ready rather than submitted.
    if (order->state == OrderState::submitted && order->jobID) {
        m_cups->hold(order->printer, *order->jobID);
        order->state = OrderState::paused;
        order->message = QStringLiteral("Duraklatıldı.");
    } else if (order->state == OrderState::paused) {
        if (order->jobID) {
            m_cups->release(order->printer, *order->jobID);
            order->state = OrderState::submitted;
        } else {
            order->state = OrderState::ready;
        }
        order->message.clear();
    } else {
        return;
    }
    persist(*order);
}

void AppState::moveToFront(const QString& id)
{
    std::optional<Order> order = orderById(id);
    if (!order || order->state != OrderState::ready)
        return;
    // Places the order one below the lowest ready position. Example: positions 5 and 8 → 4.
    // Repeated moves can make positions negative.
    std::optional<double> first;
    for (const Order& o : activeOrders())
        if (o.state == OrderState::ready)
            first = std::min(first.value_or(o.queuePos), o.queuePos);
    order->queuePos = first ? *first - 1.0 : -1.0;
    persist(*order);
}

void AppState::cancel(const QString& id)
{
    std::optional<Order> order = orderById(id);
    if (!order)
        return;
    // A running render is flagged, so it stops and finishRender treats its outcome as interrupted.
    if (m_busyOrder == id) {
        m_cancelRequested.insert(id);
        m_stopFlag.set(id);
    }
    const OrderState s = order->state;
    // Any order that is found is marked cancelled, whatever its state. A CUPS job is cancelled
    // only in these three states.
    if (order->jobID && (s == OrderState::submitted || s == OrderState::paused || s == OrderState::uncertain))
        m_cups->cancelJob(order->printer, *order->jobID);
    order->state = OrderState::cancelled;
    order->completedAt = now();
    order->message = QStringLiteral("İptal edildi.");
    persist(*order);
}

void AppState::retry(const QString& id)
{
    std::optional<Order> order = orderById(id);
    if (!order || (order->state != OrderState::failed && order->state != OrderState::uncertain))
        return;
    order->state = OrderState::ready;
    order->jobID.reset();
    // The installed roll width is taken, so dispatch does not fail again on a roll mismatch. jobID
    // is dropped so the order is rendered and submitted anew.
    order->rollWidth = m_settings.rollWidth;
    order->message = QStringLiteral("Yeniden sıraya alındı.");
    persist(*order);
}
