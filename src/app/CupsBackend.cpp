/*
 * The system backend passes its calls on to the CUPS and PrinterProfile helpers and is shared as
 * one static instance made on first use. jobCompleted does more: when CUPS::jobCompleted says no,
 * it asks the server's list of completed jobs directly with an IPP Get-Jobs request. That way a
 * failed query gives none rather than false.
 */
#include "app/CupsBackend.h"

#include "printer/CUPS.h"

namespace {

class SystemCups final : public CupsBackend {
public:
    PrinterSnapshot snapshot(const QString& queue) override { return CUPS::snapshot(queue); }
    QList<PrinterInfo> printers() override { return CUPS::printers(); }
    std::optional<PrinterInfo> autoD700() override { return CUPS::autoD700(); }
    PrinterProfile profile(const QString& queue, const QString& device,
                           const QString& makeModel) override
    {
        return PrinterProfile::load(queue, device, makeModel);
    }
    std::optional<bool> jobPending(const QString& queue, qint64 job) override
    {
        return CUPS::jobPending(queue, job);
    }
    std::optional<bool> jobCompleted(const QString& queue, qint64 job) override
    {
        if (CUPS::jobCompleted(queue, job))
            return true;
        // CUPS::jobCompleted folds a failed query into false, which would make
        // a printed job look lost: ask once more, keeping a failure apart.
        if (!PPD::validQueueName(queue))
            return std::nullopt;
        const QString test = CUPS::ippTest(
            QStringLiteral("Get-Jobs"), {QStringLiteral("job-id"), QStringLiteral("job-state")},
            QStringLiteral("  ATTR keyword which-jobs completed"));
        const CUPS::IppResponse r = CUPS::ipp(QStringLiteral("ipp://localhost/printers/") + queue, test);
        if (!r.ok)
            return std::nullopt;
        const QString id = QString::number(job);
        // The job is matched by its number as text. A listed job counts as completed only when its
        // state contains "completed"; a cancelled or aborted state gives false, as does a job
        // missing from the list.
        for (const CUPS::IppObject& o : r.objects)
            if (o.value(QStringLiteral("job-id")) == id)
                return o.value(QStringLiteral("job-state")).contains(QLatin1String("completed"));
        return false;
    }
    QStringList jobOptions(const QString& queue, const Preset& preset, const PrintGeometry& geometry,
                           bool appColorMatching) override
    {
        return CUPS::jobOptions(queue, preset, geometry, appColorMatching);
    }
    qint64 submit(const QString& queue, const QString& pdf, const QString& title,
                  const QStringList& options) override
    {
        return CUPS::submit(queue, pdf, title, options);
    }
    bool cancelJob(const QString& queue, qint64 job) override { return CUPS::cancelJob(queue, job); }
    bool hold(const QString& queue, qint64 job) override { return CUPS::hold(queue, job); }
    bool release(const QString& queue, qint64 job) override { return CUPS::release(queue, job); }
};

} // namespace

std::shared_ptr<CupsBackend> CupsBackend::system()
{
    // A function-local static, built once on the first call and shared by every caller.
    static const std::shared_ptr<CupsBackend> shared = std::make_shared<SystemCups>();
    return shared;
}
