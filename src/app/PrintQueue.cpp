// The START/STOP print queue: the heartbeat, the dispatcher, the render and
// submit task and the operator's job controls.

#include "app/PrintQueue.h"

#include "app/CupsBackend.h"
#include "app/RenderBackend.h"
#include "app/StateAccess.h"
#include "app/SubmitMarker.h"
#include "model/AppError.h"
#include "model/FileName.h"
#include "model/TextHelpers.h"
#include "printer/CUPS.h"
#include "printer/PrintGeometry.h"
#include "store/Storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cmath>

// What the render task works on: values captured at dispatch, never the
// state's fields.
struct PrintQueue::RenderJob {
    Order order;                    // as stored at dispatch, rendering
    // Decides at dispatch whether the task stops at a PDF or goes on to CUPS.
    bool pdfMode = false;
    QString queue;                  // effectiveQueue at dispatch
    QString spool;                  // where the submit marker goes
    QString file;                   // the PDF being written
    std::optional<ColorSpace> space; // the paper's profile, looked up at dispatch
};

// What a render or submit task hands to finishRender. An error without uncertain means no job id
// was obtained.
struct PrintQueue::RenderOutcome {
    QString id;
    QString queue;
    QString fileName;
    // Recorded as printedSheets for a saved PDF and quoted in the submitted message.
    qint64 pages = 0;
    std::optional<qint64> job{};    // none in PDF mode
    std::optional<QString> error{};
    bool uncertain = false;         // lp may have taken the job: never resent by itself
};

namespace {

// While any order is in one of these states, dispatchNext starts nothing, so at most one order is
// rendering or submitted at once. Paused orders do not block here.
bool blocksQueue(OrderState s) { return s == OrderState::rendering || s == OrderState::submitted; }

// For example, job 42 with a verb and queue Q gives "CUPS işi 42 <verb> (Q). CUPS kuyruğunu
// kontrol edin."
QString commandFailure(qint64 job, const QString& verb, const QString& queue)
{
    return QStringLiteral("CUPS işi ") + QString::number(job) + QLatin1Char(' ') + verb + QStringLiteral(" (") + queue
           + QStringLiteral("). CUPS kuyruğunu kontrol edin.");
}

} // namespace

PrintQueue::PrintQueue(StateAccess& state) : m_state(state)
{
    // One job command at a time, in the order asked: a release never
    // overtakes its hold.
    m_commandLane.setMaxThreadCount(1);
}

PrintQueue::~PrintQueue()
{
    // The stop flag is shared with the render task, so the task can still read it after the queue
    // is gone. Destroying the command lane, a QThreadPool member, waits for its queued commands.
    if (m_busyOrder)
        m_stopFlag->set(*m_busyOrder);
}

// The order id and a space lead the display name, so orders sharing a display name differ by id.
// The .pdf extension and the 60 are passed to fileNameWith as they are.
QString PrintQueue::pdfFileName(const Order& order)
{
    return fileNameWith(order.id + QLatin1Char(' '), order.displayName(), QStringLiteral(".pdf"), 60);
}

void PrintQueue::tick()
{
    if (m_state.running() && !m_busyOrder)
        dispatchNext();
}

void PrintQueue::cancelJob(const QString& queue, qint64 job)
{
    // The background part only talks to CUPS through the captured handle. The state is touched
    // only in the returned function, which sets the banner on failure and clears it on success.
    m_state.runInBackground(
        [&state = m_state, cups = m_state.cups(), queue, job]() -> std::function<void()> {
            const bool ok = cups->cancelJob(queue, job);
            return [&state, ok, text = commandFailure(job, QStringLiteral("iptal edilemedi"), queue)] {
                state.setCommandError(ok ? std::nullopt : std::optional<QString>(text));
            };
        },
        &m_commandLane);
}

void PrintQueue::holdJob(const Order& order)
{
    const QString id = order.id;
    const QString queue = order.printer;
    // Callers pass only orders with a job id, because stop and togglePause both check it first.
    const qint64 job = *order.jobID;
    // Counted before the command goes out, so dispatchNext stays blocked until holdAnswered
    // balances it. Pausing the same order twice raises the count to 2.
    ++m_holding[id];
    m_state.runInBackground(
        [this, cups = m_state.cups(), id, queue, job]() -> std::function<void()> {
            const std::optional<CUPS::JobState> now = cups->jobState(queue, job);
            // Any state other than pending or held goes to notHeld instead of being held. So does
            // an unknown state (nullopt), with begun false, while a known state gives begun true.
            if (now != CUPS::JobState::pending && now != CUPS::JobState::held)
                return [this, id, job, begun = now.has_value()] { notHeld(id, job, begun); };
            const bool ok = cups->hold(queue, job);
            return [this, id, ok, text = commandFailure(job, QStringLiteral("duraklatılamadı"), queue)] {
                // The count drops whether or not the hold succeeded. A failed hold only shows in
                // the banner.
                holdAnswered(id);
                m_state.setCommandError(ok ? std::nullopt : std::optional<QString>(text));
            };
        },
        &m_commandLane);
}

void PrintQueue::releaseJob(const Order& order)
{
    const QString queue = order.printer;
    const qint64 job = *order.jobID;
    m_state.runInBackground(
        [&state = m_state, cups = m_state.cups(), queue, job]() -> std::function<void()> {
            // A job that was never held (it had begun, or the hold failed)
            // goes on as asked: nothing to release.
            const std::optional<CUPS::JobState> now = cups->jobState(queue, job);
            // If the job is held, release is called and its result counts. Any other known state
            // counts as ok without a call. An unknown state still tries the release.
            const bool ok = (now && now != CUPS::JobState::held) || cups->release(queue, job);
            return [&state, ok, text = commandFailure(job, QStringLiteral("devam ettirilemedi"), queue)] {
                state.setCommandError(ok ? std::nullopt : std::optional<QString>(text));
            };
        },
        &m_commandLane);
}

void PrintQueue::holdAnswered(const QString& id)
{
    // At zero the entry goes, so an empty m_holding means no hold is outstanding. A missing id is
    // inserted as 0, falls to -1, and is removed too.
    if (--m_holding[id] <= 0)
        m_holding.remove(id);
}

void PrintQueue::notHeld(const QString& id, qint64 job, bool begun)
{
    holdAnswered(id);
    std::optional<Order> order = m_state.orderById(id);
    // Resumed, cancelled or finished meanwhile: nothing to put back.
    if (!order || order->state != OrderState::paused || order->jobID != job)
        return;
    // Back to submitted, so the order blocks the queue again as a live job does. begun only
    // chooses the notice text.
    order->state = OrderState::submitted;
    order->message = begun ? QStringLiteral("Yazıcı bu işi basmaya başladı; duraklatılamaz, iptal edilebilir.")
                           : QStringLiteral("İşin durumu CUPS'tan alınamadı; iş duraklatılmadı, iptal edilebilir.");
    m_state.persist(*order);
}

void PrintQueue::holdSubmission(bool hold)
{
    m_submitHeld = hold;
    // Cleared by exchange before it runs, so any whenSubmitting call made from inside it finds
    // m_waiting empty.
    if (!hold && m_waiting)
        std::exchange(m_waiting, nullptr)();
}

void PrintQueue::whenSubmitting(std::function<void()> next)
{
    // Only one continuation is kept. m_busyOrder stays set until finishRender, so no second render
    // can reach here while one waits.
    if (m_submitHeld)
        m_waiting = std::move(next);
    else
        next();
}

void PrintQueue::dispatchNext()
{
    StateAccess& st = m_state;
    // An outstanding hold blocks dispatch just as a submitted order would.
    if (!m_holding.isEmpty())
        return;
    for (const Order& o : st.orders())
        if (blocksQueue(o.state))
            return;
    std::optional<Order> next;
    for (const Order& o : st.activeOrders())
        if (o.state == OrderState::ready) {
            // The first ready order in activeOrders' order goes next.
            next = o;
            break;
        }
    if (!next)
        return;

    const AppSettings& settings = st.settings();
    const bool pdfMode = settings.pdfMode;
    const QString queue = st.effectiveQueue();
    const PrinterKind kind = st.profile().kind;
    Order order = *next;

    if (!pdfMode) {
        // In printer mode nothing goes out unless the printer reports ready for the queue in
        // effect. The order stays ready for a later tick.
        if (!st.printer().ready() || st.printer().queue != queue)
            return;
        if (kind.isRoll()) {
            // A roll printer takes no sheet paper, so a stored paper is dropped and saved first. A
            // failed save dispatches nothing and leaves the order ready.
            if (order.paper) {
                order.paper.reset();
                if (!st.persist(order))
                    return;
            }
            // The order is rechecked against the mounted roll when its width differs by more than
            // 0.6. For example, 152 against 152.5 passes, but 152 against 210 does not. If
            // PrintGeometry::make throws, the preset does not fit that roll and the order fails
            // instead of blocking the queue.
            if (std::abs(order.rollWidth - settings.rollWidth) > 0.6) {
                try {
                    PrintGeometry::make(order.preset, settings.rollWidth);
                    order.rollWidth = settings.rollWidth;
                    if (!st.persist(order))
                        return;
                } catch (const std::exception&) {
                    order.state = OrderState::failed;
                    order.message = order.preset.name + QStringLiteral(" takılı ") + fmtMM(settings.rollWidth)
                                    + QStringLiteral(" mm ruloya uymuyor. Ruloyu değiştirin veya preseti düzenleyin.");
                    st.persist(order);
                    return;
                }
            }
        } else {
            std::optional<PaperSize> paper = order.paper;
            // A missing paper, or one no longer among allPapers, is replaced by paperFor's choice.
            // No choice at all counts as not fitting.
            if (!paper || !st.allPapers().contains(*paper))
                paper = st.paperFor(order.preset);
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
                order.message = order.preset.name + QLatin1Char(' ') + st.profile().title()
                                + QStringLiteral(" yazıcısındaki kâğıtlara sığmıyor. Kâğıt Ölçüleri'nden "
                                                 "uygun ölçü ekleyin.");
                st.persist(order);
                return;
            }
            // Only a changed paper is saved.
            if (paper != order.paper) {
                order.paper = paper;
                if (!st.persist(order))
                    return;
            }
        }
    }

    // Re-read so the rendering state is written over the latest stored copy. If the order is no
    // longer found, the local copy is used.
    order = st.orderById(order.id).value_or(order);
    order.state = OrderState::rendering;
    order.message = QStringLiteral("Baskı hazırlanıyor…");
    // An order the archive does not know as rendering is not printed: its
    // outcome could not be recorded either.
    if (!st.persist(order))
        return;

    // From here tick dispatches nothing until finishRender resets m_busyOrder. Clearing the mark
    // and the flag drops any left over from an earlier run of the same order.
    m_busyOrder = order.id;
    m_cancelRequested.remove(order.id);
    m_stopFlag->clear(order.id);

    auto job = std::make_shared<RenderJob>();
    job->order = order;
    job->pdfMode = pdfMode;
    job->queue = queue;
    job->spool = st.spoolFolder();
    // PDF mode writes straight into the PDF folder. Printer mode writes into the spool folder, and
    // the file is removed after submission.
    const QString folder = pdfMode ? settings.pdfFolder : job->spool;
    job->file = QDir(folder).filePath(pdfFileName(order));
    // Looked up here, on the main thread, so the printer kind is the one in
    // force at dispatch even if a refresh changes it while rendering.
    if (kind.isRoll() || pdfMode)
        if (std::optional<OutputSpace> space = st.render()->colorSpace(order.preset.media))
            job->space = space->first;

    // Shared read-only by the render task, rendered and the submit task, so the job lives until
    // the last of them ends.
    std::shared_ptr<const RenderJob> shared = job;
    // The task keeps the stop flag alive: it may still ask it while the
    // queue goes away with the state.
    st.runInBackground([this, shared, render = st.render(), &storage = st.storage(), stop = m_stopFlag,
                        folder]() -> std::function<void()> {
        const RenderJob& j = *shared;
        RenderOutcome out{.id = j.order.id, .queue = j.queue, .fileName = QFileInfo(j.file).fileName()};
        // Made on every render, so a folder removed since the last one is created again.
        QDir().mkpath(folder);
        try {
            const QString id = j.order.id;
            const qint64 pages =
                render->writePDF(j.order, storage, j.file, j.space, [stop, id] { return stop->isSet(id); });
            if (!j.pdfMode)
                return [this, shared, pages] { whenSubmitting([this, shared, pages] { rendered(shared, pages); }); };
            out.pages = pages;
            return [this, out] { whenSubmitting([this, out] { finishRender(out); }); };
        } catch (const std::exception& e) {
            // On failure only printer mode's spool file is removed.
            if (!j.pdfMode)
                QFile::remove(j.file);
            out.error = errorText(e);
        }
        // Errors skip whenSubmitting and go straight to finishRender, so a failed render is
        // recorded even while submission is held.
        return [this, out] { finishRender(out); };
    });
}

// Main thread, between rendering and submission: a STOP or cancel that came
// while rendering keeps the file from CUPS.
void PrintQueue::rendered(const std::shared_ptr<const RenderJob>& job, qint64 pages)
{
    const QString id = job->order.id;
    // A cancel or STOP during rendering keeps the file from CUPS. finishRender then finds the
    // cancel mark and sets the order ready, or keeps it cancelled.
    if (m_cancelRequested.contains(id) || !m_state.running()) {
        QFile::remove(job->file);
        finishRender(RenderOutcome{.id = id,
                                   .queue = job->queue,
                                   .fileName = QFileInfo(job->file).fileName(),
                                   .error = QStringLiteral("STOP / iptal: gönderilmedi.")});
        return;
    }
    m_state.runInBackground([this, job, pages, cups = m_state.cups()]() -> std::function<void()> {
        const Order& order = job->order;
        RenderOutcome out{.id = order.id,
                          .queue = job->queue,
                          .fileName = QFileInfo(job->file).fileName(),
                          .pages = pages};
        // A last check of the printer, in the background. A printer that is not ready fails the
        // order with its summary, and nothing is sent.
        const PrinterSnapshot last = cups->snapshot(job->queue);
        if (!last.ready()) {
            out.error = QStringLiteral("Son kontrol: ") + last.summary() + QStringLiteral(". Gönderilmedi.");
        } else {
            try {
                // The geometry is rebuilt from the roll width and paper that dispatch saved.
                const PrintGeometry geometry = PrintGeometry::make(order.preset, order.rollWidth, order.paper);
                const QStringList options =
                    cups->jobOptions(job->queue, order.preset, geometry, job->space.has_value());
                const QString title = order.id + QLatin1Char(' ') + order.displayName();
                // Recorded before lp runs: a crash after lp took the job must
                // not let the next start print the order again.
                if (!SubmitMarker{order.id, title, job->queue}.write(job->spool))
                    throw AppError(QStringLiteral("Gönderim kaydı yazılamadı; iş gönderilmedi."));
                // SubmitUncertain means lp may have taken the job, so the order becomes uncertain
                // rather than failed. If the marker write fails, the throw comes before this line
                // and nothing is sent.
                out.job = cups->submit(job->queue, job->file, title, options);
            } catch (const CUPS::SubmitUncertain& e) {
                out.error = e.message();
                out.uncertain = true;
            } catch (const std::exception& e) {
                out.error = errorText(e);
            }
        }
        // CUPS keeps its own copy of a submitted file.
        QFile::remove(job->file);
        return [this, out] { finishRender(out); };
    });
}

void PrintQueue::finishRender(const RenderOutcome& outcome)
{
    StateAccess& st = m_state;
    // Reset first, so even the early returns below let tick dispatch again.
    m_busyOrder.reset();
    const std::optional<Order> live = st.orderById(outcome.id);
    if (!live)
        return; // the archive was reloaded; its copy is recovered at the next start
    // Removes the mark and reports whether a cancel or STOP came during this render.
    const bool interrupted = m_cancelRequested.remove(outcome.id);
    const OrderState s = live->state;
    // Only the order as dispatch left it, or as STOP or cancel left it, takes
    // the outcome; one that moved on otherwise (completed by hand, …) keeps
    // its state. A job that went out for it anyway is cancelled when asked.
    const bool applies = s == OrderState::rendering
                         || (interrupted && (s == OrderState::ready || s == OrderState::cancelled));
    if (!applies) {
        if (outcome.job && interrupted)
            cancelJob(outcome.queue, *outcome.job);
        SubmitMarker::remove(st.spoolFolder(), outcome.id);
        return;
    }

    Order order = *live;
    if (outcome.uncertain) {
        // Whatever STOP or cancel asked meanwhile, CUPS may hold the job: the
        // operator looks before anything is sent again.
        order.state = OrderState::uncertain;
        order.printer = outcome.queue;
        order.message = *outcome.error;
    } else if (outcome.error) {
        // A cancelled order keeps its state and message. A stopped one, or one whose switch is now
        // STOP, returns to ready. Any other error fails the order.
        if (s != OrderState::cancelled) {
            if (interrupted || !st.running()) {
                order.state = OrderState::ready;
                order.message = QStringLiteral("Durduruldu; START ile devam eder.");
            } else {
                order.state = OrderState::failed;
                order.message = *outcome.error;
            }
        }
    } else if (!outcome.job) {
        order.state = OrderState::completed;
        order.completedAt = st.now();
        order.printedSheets = outcome.pages;
        order.printer = QStringLiteral("PDF");
        order.message = QStringLiteral("PDF kaydedildi: ") + outcome.fileName;
    } else {
        order.jobID = outcome.job;
        order.printer = outcome.queue;
        order.state = OrderState::submitted;
        order.message = QStringLiteral("CUPS kuyruğuna iletildi (iş ") + QString::number(*outcome.job)
                        + QStringLiteral(", ") + QString::number(outcome.pages) + QStringLiteral(" sayfa).");
        // A job that reached CUPS after a cancel or STOP was asked is cancelled at once. The order
        // ends cancelled even after a STOP, which had set it ready.
        if (interrupted) {
            cancelJob(outcome.queue, *outcome.job);
            order.state = OrderState::cancelled;
        }
    }
    // The marker goes only once the archive knows the outcome.
    if (st.persist(order))
        SubmitMarker::remove(st.spoolFolder(), outcome.id);
}

void PrintQueue::start()
{
    StateAccess& st = m_state;
    // Turned on first, so the tick below can dispatch.
    st.setRunning(true);
    bool failed = false;
    // Each paused order resumes. One with a CUPS job is released and goes back to submitted, and
    // the rest go to ready. Every order is tried even after a save fails, and the error is thrown
    // once, after tick.
    for (Order order : st.activeOrders()) {
        if (order.state != OrderState::paused)
            continue;
        if (order.jobID) {
            releaseJob(order);
            order.state = OrderState::submitted;
        } else {
            order.state = OrderState::ready;
        }
        order.message.clear();
        failed = !st.persist(order) || failed;
    }
    tick();
    if (failed)
        throw AppError(QStringLiteral("Kayıt yapılamadı: ") + st.lastSaveError());
}

void PrintQueue::stop()
{
    StateAccess& st = m_state;
    st.setRunning(false);
    bool failed = false;
    // The rendering order is marked, flagged and put back to ready at once. Its outcome later
    // reaches finishRender as interrupted.
    if (m_busyOrder) {
        std::optional<Order> busy = st.orderById(*m_busyOrder);
        if (busy && busy->state == OrderState::rendering) {
            m_cancelRequested.insert(busy->id);
            m_stopFlag->set(busy->id);
            busy->state = OrderState::ready;
            busy->message = QStringLiteral("STOP ile durduruldu.");
            failed = !st.persist(*busy);
        }
    }
    // Every submitted order is paused. Only one with a job id gets a hold, and notHeld may later
    // put it back to submitted.
    for (Order order : st.activeOrders()) {
        if (order.state != OrderState::submitted)
            continue;
        if (order.jobID)
            holdJob(order);
        order.state = OrderState::paused;
        order.message = QStringLiteral("Duraklatıldı. Yazıcıya daha önce alınmış kâğıt geri çağrılamaz.");
        failed = !st.persist(order) || failed;
    }
    // Thrown only after every order has been tried.
    if (failed)
        throw AppError(QStringLiteral("Kayıt yapılamadı: ") + st.lastSaveError());
}

void PrintQueue::togglePause(const QString& id)
{
    std::optional<Order> order = m_state.orderById(id);
    if (!order)
        return;
    // Only a submitted order with a job id can pause. The hold and release go out on the single
    // command lane in call order, so a quick pause then resume reaches CUPS in that order.
    if (order->state == OrderState::submitted && order->jobID) {
        holdJob(*order);
        order->state = OrderState::paused;
        order->message = QStringLiteral("Duraklatıldı.");
    } else if (order->state == OrderState::paused) {
        if (order->jobID) {
            releaseJob(*order);
            order->state = OrderState::submitted;
        } else {
            order->state = OrderState::ready;
        }
        order->message.clear();
    } else {
        return;
    }
    m_state.store(*order);
}

void PrintQueue::moveToFront(const QString& id)
{
    std::optional<Order> order = m_state.orderById(id);
    if (!order || order->state != OrderState::ready)
        return;
    std::optional<double> first;
    for (const Order& o : m_state.activeOrders())
        if (o.state == OrderState::ready)
            first = std::min(first.value_or(o.queuePos), o.queuePos);
    // The order goes before the lowest queuePos among ready orders. For example, ready orders at
    // 3, 5 and 7 give 2. With no ready order in activeOrders, it gets -1.
    order->queuePos = first ? *first - 1.0 : -1.0;
    m_state.store(*order);
}

void PrintQueue::cancel(const QString& id)
{
    std::optional<Order> order = m_state.orderById(id);
    if (!order)
        return;
    // A rendering order is also marked and flagged, so its render stops and finishRender keeps it
    // cancelled.
    if (m_busyOrder == id) {
        m_cancelRequested.insert(id);
        m_stopFlag->set(id);
    }
    const OrderState s = order->state;
    // Only a submitted, paused or uncertain order with a job id gets a CUPS cancel. The order
    // itself is cancelled whatever its state.
    if (order->jobID && (s == OrderState::submitted || s == OrderState::paused || s == OrderState::uncertain))
        cancelJob(order->printer, *order->jobID);
    order->state = OrderState::cancelled;
    order->completedAt = m_state.now();
    order->message = QStringLiteral("İptal edildi.");
    m_state.store(*order);
}

void PrintQueue::retry(const QString& id)
{
    std::optional<Order> order = m_state.orderById(id);
    if (!order || (order->state != OrderState::failed && order->state != OrderState::uncertain))
        return;
    order->state = OrderState::ready;
    // The old job id is dropped and the roll width is taken from the mounted roll. Dispatch then
    // treats the order as new and rechecks its fit.
    order->jobID.reset();
    order->rollWidth = m_state.settings().rollWidth;
    order->message = QStringLiteral("Yeniden sıraya alındı.");
    m_state.store(*order);
}
