/*
 * Implements the system backend by passing each call unchanged to the matching CUPS function, or
 * to PrinterProfile::load for profiles, with no state of its own. CupsBackend::system builds one
 * process-wide backend: a SimCupsBackend given the shared SimPrinter together with a SystemCups,
 * so every caller gets the same object.
 */
#include "app/SystemCups.h"

#include "app/SimCupsBackend.h"
#include "app/SimPrinter.h"
#include "printer/CUPS.h"

PrinterSnapshot SystemCups::snapshot(const QString& queue) { return CUPS::snapshot(queue); }

QList<PrinterInfo> SystemCups::printers() { return CUPS::printers(); }

std::optional<PrinterInfo> SystemCups::autoD700() { return CUPS::autoD700(); }

// Profiles are not asked of CUPS here; the queue, device and make-and-model pass straight to
// PrinterProfile::load.
PrinterProfile SystemCups::profile(const QString& queue, const QString& device, const QString& makeModel)
{
    return PrinterProfile::load(queue, device, makeModel);
}

std::optional<bool> SystemCups::jobPending(const QString& queue, qint64 job) { return CUPS::jobPending(queue, job); }

std::optional<bool> SystemCups::jobCompleted(const QString& queue, qint64 job)
{
    return CUPS::jobCompleted(queue, job);
}

std::optional<CUPS::JobState> SystemCups::jobState(const QString& queue, qint64 job)
{
    return CUPS::jobState(queue, job);
}

QStringList SystemCups::jobOptions(const QString& queue, const Preset& preset, const PrintGeometry& geometry,
                                   bool appColorMatching)
{
    return CUPS::jobOptions(queue, preset, geometry, appColorMatching);
}

qint64 SystemCups::submit(const QString& queue, const QString& pdf, const QString& title, const QStringList& options)
{
    return CUPS::submit(queue, pdf, title, options);
}

bool SystemCups::cancelJob(const QString& queue, qint64 job) { return CUPS::cancelJob(queue, job); }

bool SystemCups::hold(const QString& queue, qint64 job) { return CUPS::hold(queue, job); }

bool SystemCups::release(const QString& queue, qint64 job) { return CUPS::release(queue, job); }

bool SystemCups::enable(const QString& queue) { return CUPS::enable(queue); }

QStringList SystemCups::supportedCommands(const QString& queue) { return CUPS::supportedCommands(queue); }

bool SystemCups::sendCommand(const QString& queue, const QString& command)
{
    return CUPS::sendCommand(queue, command);
}

std::shared_ptr<CupsBackend> CupsBackend::system()
{
    // A function-local static is built once on the first call, with thread-safe initialisation,
    // and reused afterwards; the shared SimPrinter therefore exists no later than that first call.
    static const std::shared_ptr<CupsBackend> shared =
        std::make_shared<SimCupsBackend>(SimPrinter::shared(), std::make_shared<SystemCups>());
    return shared;
}
