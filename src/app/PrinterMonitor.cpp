/*
 * Keeps the main thread's picture of the printer: queue state, queue list, driver profile,
 * maintenance commands and the printer notice. It also follows submitted jobs until they end.
 * refresh throttles and serialises requests. startRefresh copies the settings it needs and runs
 * the CUPS queries in the background, gathering the answers into one RefreshResult. applyRefresh
 * then installs them, emits the change signals, stores new ink levels and sets the notice.
 * pollSubmitted sends at most one job query per order at a time, and jobEnded rewrites the order
 * only if it still matches the job that was asked about.
 */
#include "app/PrinterMonitor.h"

#include "app/CupsBackend.h"
#include "app/RenderBackend.h"
#include "app/StateAccess.h"

// Everything one background round gathers, handed back as a single value so that applyRefresh
// installs a consistent set.
struct PrinterMonitor::RefreshResult {
    QString queue;             // the queue asked about
    bool automatic = false;    // chosen by the roll-printer search, not the settings
    bool pdfMode = false;      // at the call
    PrinterSnapshot snapshot;
    QList<PrinterInfo> printers;
    PrinterProfile profile;
    QStringList commands;      // the maintenance words its driver declares
};

PrinterMonitor::PrinterMonitor(StateAccess& state) : m_state(state) {}

QString PrinterMonitor::effectiveQueue() const
{
    // The automatic choice lists the CUPS queues; the refresh makes it in the
    // background and it is only read here.
    const QString& chosen = m_state.settings().printerQueue;
    // An explicit queue in the settings always wins. An empty setting falls back to the last
    // automatic choice, which stays empty until a refresh has found a roll printer.
    return chosen.isEmpty() ? m_autoQueue : chosen;
}

void PrinterMonitor::refresh(bool force)
{
    if (m_refreshing) {
        // One refresh at a time: a forced one follows the running one, so
        // what it shows is never older than the request.
        if (force)
            m_refreshAgain = true;
        return;
    }
    // An invalid m_lastCheck never blocks. Example: last check at 10:00:00.000, so an unforced
    // call at 10:00:06.000 (6000 ms) returns, and one at 10:00:06.001 starts a round.
    if (!force && m_lastCheck.isValid() && m_lastCheck.msecsTo(m_state.now()) <= 6000)
        return;
    startRefresh(force);
}

void PrinterMonitor::startRefresh(bool force)
{
    m_refreshing = true;
    // The throttle counts from the start of a round, not from when its answers arrive.
    m_lastCheck = m_state.now();
    const QString chosen = m_state.settings().printerQueue;
    const bool pdfMode = m_state.settings().pdfMode;
    // Settings and the current profile are copied here on the main thread, and the background
    // lambda sees only these by-value captures.
    const PrinterProfile current = m_profile;
    m_state.runInBackground([this, cups = m_state.cups(), chosen, pdfMode, current, force]() -> std::function<void()> {
        RefreshResult r;
        r.pdfMode = pdfMode;
        r.queue = chosen;
        if (chosen.isEmpty()) {
            r.automatic = true;
            // With no roll printer found, r.queue stays empty and the snapshot and profile are
            // asked for an empty queue name.
            if (const std::optional<PrinterInfo> roll = cups->autoD700())
                r.queue = roll->name;
        }
        r.snapshot = cups->snapshot(r.queue);
        // A queue that did not answer has no driver worth asking.
        if (r.snapshot.found)
            r.commands = cups->supportedCommands(r.queue);
        r.printers = cups->printers();
        PrinterInfo entry;
        for (const PrinterInfo& p : std::as_const(r.printers))
            if (p.name == r.queue) {
                entry = p;
                break;
            }
        // An unforced round on the same queue keeps the cached profile. A forced round or a
        // changed queue reads it again. If the queue is not in the list, `entry` stays a default
        // PrinterInfo.
        if (!force && !r.queue.isEmpty() && current.queue == r.queue)
            r.profile = current;
        else
            r.profile = cups->profile(r.queue, entry.device, entry.makeModel);
        return [this, r] { applyRefresh(r); };
    });
}

void PrinterMonitor::applyRefresh(const RefreshResult& r)
{
    // From here on a refresh call is no longer swallowed by the one-at-a-time rule.
    m_refreshing = false;
    if (r.automatic)
        m_autoQueue = r.queue;

    m_printers = r.printers;
    Q_EMIT printersChanged();
    m_snapshot = r.snapshot;
    m_commands = r.commands;
    Q_EMIT snapshotChanged();
    // Only a changed profile reaches the renderer and emits profileChanged. The printer and
    // snapshot signals fire after every round.
    if (r.profile != m_profile) {
        m_profile = r.profile;
        m_state.render()->setProfileKind(m_profile.kind);
        Q_EMIT profileChanged();
    }

    const AppSettings& settings = m_state.settings();
    const QList<InkLevel>& inks = r.snapshot.inks;
    // Inks are saved when the list is non-empty and either differs from the stored one or has
    // never been dated. An empty list, as the simulator gives with USB off, keeps the last saved
    // levels.
    if (!inks.isEmpty() && (inks != settings.lastInks || !settings.lastInkDate)) {
        AppSettings s = settings;
        s.lastInks = inks;
        s.lastInkDate = m_state.now();
        m_state.keepSettings(s);
    }

    // In PDF mode or with a ready printer the notice is cleared. With a queue it shows the
    // snapshot summary. With no queue at all it shows a fixed notice pointing to the printer
    // settings and PDF mode.
    if (r.pdfMode || r.snapshot.ready())
        m_state.setPrinterNotice(std::nullopt);
    else if (!r.queue.isEmpty())
        m_state.setPrinterNotice(QStringLiteral("Yazıcı: ") + r.snapshot.summary());
    else
        m_state.setPrinterNotice(QStringLiteral("Bu bilgisayarda Epson SL-D700 yazıcı kuyruğu bulunamadı. "
                                                "Ayarlar → Yazıcı bölümünden seçin veya PDF modunu açın."));

    if (m_refreshAgain) {
        m_refreshAgain = false;
        // The queued forced round reads the settings afresh, so it reflects any change made during
        // the previous round.
        startRefresh(true);
    }
}

void PrinterMonitor::pollSubmitted()
{
    for (const Order& o : m_state.orders()) {
        // Only submitted or paused orders that have a job id are asked about.
        if ((o.state != OrderState::submitted && o.state != OrderState::paused) || !o.jobID)
            continue;
        // One question per job at a time: a slow server must not pile them up.
        if (m_polling.contains(o.id))
            continue;
        // The mark is removed by every function the background task returns, answer or not.
        m_polling.insert(o.id);
        m_state.runInBackground([this, cups = m_state.cups(), id = o.id, queue = o.printer,
                                 job = *o.jobID]() -> std::function<void()> {
            const std::optional<bool> pending = cups->jobPending(queue, job);
            // No answer, or a job still in the queue, only clears the mark.
            if (!pending || *pending)
                return [this, id] { m_polling.remove(id); };
            // Completion is asked only once the job has left the queue.
            const std::optional<bool> done = cups->jobCompleted(queue, job);
            return [this, id, job, done] {
                m_polling.remove(id);
                // No answer changes nothing: the next heartbeat asks again.
                if (done)
                    jobEnded(id, job, *done);
            };
        });
    }
}

void PrinterMonitor::jobEnded(const QString& id, qint64 job, bool completed)
{
    std::optional<Order> order = m_state.orderById(id);
    // The order may have been removed, given another job, or changed state while the query ran.
    // Such a stale answer is dropped.
    if (!order || order->jobID != job
        || (order->state != OrderState::submitted && order->state != OrderState::paused))
        return;
    if (completed) {
        order->state = OrderState::completed;
        order->completedAt = m_state.now();
        // A completed job counts every sheet of the order as printed.
        order->printedSheets = order->totalSheets();
        order->message = QStringLiteral("CUPS kuyruğu tamamladı (iş ") + QString::number(job) + QStringLiteral(").");
    } else {
        // A job that left the queue without a completion answer is marked uncertain rather than
        // completed or resubmitted.
        order->state = OrderState::uncertain;
        order->message = QStringLiteral("İş ") + QString::number(job)
                         + QStringLiteral(" kuyrukta yok ama tamamlandı bilgisi de yok. Baskıyı kontrol edin; "
                                          "otomatik yeniden gönderilmez.");
    }
    m_state.persist(*order);
}
