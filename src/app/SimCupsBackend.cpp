/*
 * Puts the simulated printer in front of the real CUPS backend. Every call checks handles(). Calls
 * for the simulator's queue while the simulator is on go to the SimPrinter, and all others go to
 * `real`. The queue list and the automatic roll-printer choice also put the simulator first while
 * it is on. The switch is read on every call, so turning it on or off takes effect on the next
 * query without rebuilding this object.
 */
#include "app/SimCupsBackend.h"

#include "app/SimPrinter.h"
#include "printer/CUPS.h"

SimCupsBackend::SimCupsBackend(SimPrinter& sim, std::shared_ptr<CupsBackend> real, std::function<bool()> enabled)
    : m_sim(sim), m_real(std::move(real)), m_enabled(enabled ? std::move(enabled) : &SimPrinter::enabled)
{
}

// Both conditions are needed: with the simulator off, even its queue name goes to the real
// backend.
bool SimCupsBackend::handles(const QString& queue) const { return queue == SimPrinter::queue && m_enabled(); }

PrinterSnapshot SimCupsBackend::snapshot(const QString& queue)
{
    return handles(queue) ? m_sim.snapshot() : m_real->snapshot(queue);
}

QList<PrinterInfo> SimCupsBackend::printers()
{
    QList<PrinterInfo> found = m_real->printers();
    if (!m_enabled())
        return found;
    // A real queue of the same name is out of reach while simulating and
    // would give the list one name twice.
    found.removeIf([](const PrinterInfo& p) { return p.name == SimPrinter::queue; });
    found.prepend(m_sim.info());
    return found;
}

std::optional<PrinterInfo> SimCupsBackend::autoD700()
{
    // On USB, so chosen first whatever model it plays.
    if (m_enabled())
        return m_sim.info();
    return m_real->autoD700();
}

PrinterProfile SimCupsBackend::profile(const QString& queue, const QString& device, const QString& makeModel)
{
    if (!handles(queue))
        return m_real->profile(queue, device, makeModel);
    PrinterProfile p;
    p.queue = queue;
    p.makeModel = m_sim.makeModel();
    p.kind = m_sim.info().kind();
    // Roll kinds get no paper list. Only sheet kinds take the simulator's papers, and those are
    // non-empty only for the sheet model.
    if (!p.kind.isRoll())
        p.papers = m_sim.papers();
    return p;
}

std::optional<bool> SimCupsBackend::jobPending(const QString& queue, qint64 job)
{
    return handles(queue) ? m_sim.pending(job) : m_real->jobPending(queue, job);
}

std::optional<bool> SimCupsBackend::jobCompleted(const QString& queue, qint64 job)
{
    // The simulator always answers, so its bool is wrapped and never empty.
    return handles(queue) ? std::optional<bool>(m_sim.completed(job)) : m_real->jobCompleted(queue, job);
}

std::optional<CUPS::JobState> SimCupsBackend::jobState(const QString& queue, qint64 job)
{
    return handles(queue) ? m_sim.state(job) : m_real->jobState(queue, job);
}

QStringList SimCupsBackend::jobOptions(const QString& queue, const Preset& preset, const PrintGeometry& geometry,
                                       bool appColorMatching)
{
    if (!handles(queue))
        return m_real->jobOptions(queue, preset, geometry, appColorMatching);
    // No driver: custom page sizes and the simulator's own option table.
    return CUPS::jobOptions(preset, geometry, appColorMatching, QString(), SimPrinter::options());
}

qint64 SimCupsBackend::submit(const QString& queue, const QString& pdf, const QString& title,
                              const QStringList& options)
{
    // The options are ignored for the simulator, which only copies the PDF.
    return handles(queue) ? m_sim.submit(pdf, title) : m_real->submit(queue, pdf, title, options);
}

bool SimCupsBackend::cancelJob(const QString& queue, qint64 job)
{
    return handles(queue) ? m_sim.cancel(job) : m_real->cancelJob(queue, job);
}

bool SimCupsBackend::hold(const QString& queue, qint64 job)
{
    return handles(queue) ? m_sim.hold(job) : m_real->hold(queue, job);
}

bool SimCupsBackend::release(const QString& queue, qint64 job)
{
    return handles(queue) ? m_sim.release(job) : m_real->release(queue, job);
}

bool SimCupsBackend::enable(const QString& queue)
{
    return handles(queue) ? m_sim.enableQueue() : m_real->enable(queue);
}

QStringList SimCupsBackend::supportedCommands(const QString& queue)
{
    return handles(queue) ? SimPrinter::supportedCommands() : m_real->supportedCommands(queue);
}

bool SimCupsBackend::sendCommand(const QString& queue, const QString& command)
{
    return handles(queue) ? m_sim.command(command) : m_real->sendCommand(queue, command);
}
