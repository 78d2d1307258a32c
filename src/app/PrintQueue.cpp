// The START/STOP print queue: the heartbeat, the dispatcher, the render and
// submit task and the operator's job controls.

#include "app/PrintQueue.h"

#include "app/AppState.h"
#include "app/RenderBackend.h"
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
    bool pdfMode = false;
    QString queue;                  // effectiveQueue at dispatch
    QString spool;                  // where the submit marker goes
    QString file;                   // the PDF being written
    std::optional<ColorSpace> space; // the paper's profile, looked up at dispatch
};

struct PrintQueue::RenderOutcome {
    QString id;
    QString queue;
    QString fileName;
    qint64 pages = 0;
    std::optional<qint64> job{};    // none in PDF mode
    std::optional<QString> error{};
    bool uncertain = false;         // lp may have taken the job: never resent by itself
};

namespace {

bool blocksQueue(OrderState s) { return s == OrderState::rendering || s == OrderState::submitted; }

} // namespace

PrintQueue::PrintQueue(AppState& state) : m_state(state) {}

PrintQueue::~PrintQueue()
{
    if (m_busyOrder)
        m_stopFlag.set(*m_busyOrder);
}

QString PrintQueue::pdfFileName(const Order& order)
{
    return fileNameWith(order.id + QLatin1Char(' '), order.displayName(), QStringLiteral(".pdf"), 60);
}

void PrintQueue::tick()
{
    if (m_state.m_running && !m_busyOrder)
        dispatchNext();
}

void PrintQueue::command(const QString& what, const QString& queue, qint64 job)
{
    m_state.runInBackground(
        [&state = m_state, cups = m_state.m_cups, what, queue, job]() -> std::function<void()> {
            bool ok = false;
            if (what == QLatin1String("hold"))
                ok = cups->hold(queue, job);
            else if (what == QLatin1String("release"))
                ok = cups->release(queue, job);
            else
                ok = cups->cancelJob(queue, job);
            if (ok)
                return [&state] { state.setCommandError(std::nullopt); };
            const QString verb = what == QLatin1String("hold")      ? QStringLiteral("duraklatılamadı")
                                 : what == QLatin1String("release") ? QStringLiteral("devam ettirilemedi")
                                                                    : QStringLiteral("iptal edilemedi");
            const QString text = QStringLiteral("CUPS işi ") + QString::number(job) + QLatin1Char(' ') + verb
                                 + QStringLiteral(" (") + queue + QStringLiteral("). CUPS kuyruğunu kontrol edin.");
            return [&state, text] { state.setCommandError(text); };
        },
        &m_state.m_commandLane);
}

void PrintQueue::dispatchNext()
{
    AppState& st = m_state;
    for (const Order& o : std::as_const(st.m_orders))
        if (blocksQueue(o.state))
            return;
    std::optional<Order> next;
    for (const Order& o : st.activeOrders())
        if (o.state == OrderState::ready) {
            next = o;
            break;
        }
    if (!next)
        return;

    const AppSettings& settings = st.m_settings;
    const bool pdfMode = settings.pdfMode;
    const QString queue = st.effectiveQueue();
    const PrinterKind kind = st.profile().kind;
    Order order = *next;

    if (!pdfMode) {
        if (!st.printer().ready() || st.printer().queue != queue)
            return;
        if (kind.isRoll()) {
            if (order.paper) {
                order.paper.reset();
                if (!st.persist(order))
                    return;
            }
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
            if (paper != order.paper) {
                order.paper = paper;
                if (!st.persist(order))
                    return;
            }
        }
    }

    order = st.orderById(order.id).value_or(order);
    order.state = OrderState::rendering;
    order.message = QStringLiteral("Baskı hazırlanıyor…");
    // An order the archive does not know as rendering is not printed: its
    // outcome could not be recorded either.
    if (!st.persist(order))
        return;

    m_busyOrder = order.id;
    m_cancelRequested.remove(order.id);
    m_stopFlag.clear(order.id);

    auto job = std::make_shared<RenderJob>();
    job->order = order;
    job->pdfMode = pdfMode;
    job->queue = queue;
    job->spool = st.spoolFolder();
    const QString folder = pdfMode ? settings.pdfFolder : job->spool;
    job->file = QDir(folder).filePath(pdfFileName(order));
    // Looked up here, on the main thread, so the printer kind is the one in
    // force at dispatch even if a refresh changes it while rendering.
    if (kind.isRoll() || pdfMode)
        if (std::optional<OutputSpace> space = st.m_render->colorSpace(order.preset.media))
            job->space = space->first;

    std::shared_ptr<const RenderJob> shared = job;
    st.runInBackground([this, shared, render = st.m_render, folder]() -> std::function<void()> {
        const RenderJob& j = *shared;
        RenderOutcome out{.id = j.order.id, .queue = j.queue, .fileName = QFileInfo(j.file).fileName()};
        QDir().mkpath(folder);
        try {
            const QString id = j.order.id;
            const qint64 pages = render->writePDF(j.order, m_state.m_storage, j.file, j.space,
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
void PrintQueue::rendered(const std::shared_ptr<const RenderJob>& job, qint64 pages)
{
    const QString id = job->order.id;
    if (m_cancelRequested.contains(id) || !m_state.m_running) {
        QFile::remove(job->file);
        finishRender(RenderOutcome{.id = id,
                                   .queue = job->queue,
                                   .fileName = QFileInfo(job->file).fileName(),
                                   .error = QStringLiteral("STOP / iptal: gönderilmedi.")});
        return;
    }
    m_state.runInBackground([this, job, pages, cups = m_state.m_cups]() -> std::function<void()> {
        const Order& order = job->order;
        RenderOutcome out{.id = order.id,
                          .queue = job->queue,
                          .fileName = QFileInfo(job->file).fileName(),
                          .pages = pages};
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
    AppState& st = m_state;
    m_busyOrder.reset();
    const std::optional<Order> live = st.orderById(outcome.id);
    if (!live)
        return; // the archive was reloaded; its copy is recovered at the next start
    const bool interrupted = m_cancelRequested.remove(outcome.id);
    const OrderState s = live->state;
    // Only the order as dispatch left it, or as STOP or cancel left it, takes
    // the outcome; one that moved on otherwise (completed by hand, …) keeps
    // its state. A job that went out for it anyway is cancelled when asked.
    const bool applies = s == OrderState::rendering
                         || (interrupted && (s == OrderState::ready || s == OrderState::cancelled));
    if (!applies) {
        if (outcome.job && interrupted)
            command(QStringLiteral("cancel"), outcome.queue, *outcome.job);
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
        if (s != OrderState::cancelled) {
            if (interrupted || !st.m_running) {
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
        if (interrupted) {
            command(QStringLiteral("cancel"), outcome.queue, *outcome.job);
            order.state = OrderState::cancelled;
        }
    }
    // The marker goes only once the archive knows the outcome.
    if (st.persist(order))
        SubmitMarker::remove(st.spoolFolder(), outcome.id);
}

void PrintQueue::start()
{
    AppState& st = m_state;
    st.setRunning(true);
    bool failed = false;
    for (Order order : st.activeOrders()) {
        if (order.state != OrderState::paused)
            continue;
        if (order.jobID) {
            command(QStringLiteral("release"), order.printer, *order.jobID);
            order.state = OrderState::submitted;
        } else {
            order.state = OrderState::ready;
        }
        order.message.clear();
        failed = !st.persist(order) || failed;
    }
    tick();
    if (failed)
        throw AppError(QStringLiteral("Kayıt yapılamadı: ") + st.m_lastSaveError);
}

void PrintQueue::stop()
{
    AppState& st = m_state;
    st.setRunning(false);
    bool failed = false;
    if (m_busyOrder) {
        std::optional<Order> busy = st.orderById(*m_busyOrder);
        if (busy && busy->state == OrderState::rendering) {
            m_cancelRequested.insert(busy->id);
            m_stopFlag.set(busy->id);
            busy->state = OrderState::ready;
            busy->message = QStringLiteral("STOP ile durduruldu.");
            failed = !st.persist(*busy);
        }
    }
    for (Order order : st.activeOrders()) {
        if (order.state != OrderState::submitted)
            continue;
        if (order.jobID)
            command(QStringLiteral("hold"), order.printer, *order.jobID);
        order.state = OrderState::paused;
        order.message = QStringLiteral("Duraklatıldı. Yazıcıya daha önce alınmış kâğıt geri çağrılamaz.");
        failed = !st.persist(order) || failed;
    }
    if (failed)
        throw AppError(QStringLiteral("Kayıt yapılamadı: ") + st.m_lastSaveError);
}

void PrintQueue::togglePause(const QString& id)
{
    std::optional<Order> order = m_state.orderById(id);
    if (!order)
        return;
    if (order->state == OrderState::submitted && order->jobID) {
        command(QStringLiteral("hold"), order->printer, *order->jobID);
        order->state = OrderState::paused;
        order->message = QStringLiteral("Duraklatıldı.");
    } else if (order->state == OrderState::paused) {
        if (order->jobID) {
            command(QStringLiteral("release"), order->printer, *order->jobID);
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
    order->queuePos = first ? *first - 1.0 : -1.0;
    m_state.store(*order);
}

void PrintQueue::cancel(const QString& id)
{
    std::optional<Order> order = m_state.orderById(id);
    if (!order)
        return;
    if (m_busyOrder == id) {
        m_cancelRequested.insert(id);
        m_stopFlag.set(id);
    }
    const OrderState s = order->state;
    if (order->jobID && (s == OrderState::submitted || s == OrderState::paused || s == OrderState::uncertain))
        command(QStringLiteral("cancel"), order->printer, *order->jobID);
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
    order->jobID.reset();
    order->rollWidth = m_state.m_settings.rollWidth;
    order->message = QStringLiteral("Yeniden sıraya alındı.");
    m_state.store(*order);
}
