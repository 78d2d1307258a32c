#include "selftest/QueueChecks.h"

#include "app/AppState.h"
#include "app/Clock.h"
#include "app/CupsBackend.h"
#include "model/AppError.h"
#include "store/Storage.h"

#include <QFuture>

#include <exception>
#include <memory>

namespace SelfTest {

namespace {

// Time without timers: the self-test has no event loop, and the state's tick,
// update checks and backups must not run behind its back.
class IdleClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
    Id schedule(double, std::function<void()>) override { return ++m_next; }
    void cancel(Id) override {}

private:
    Id m_next = 0;
};

// No printing system: START's tick would otherwise ask the real CUPS server,
// and no job may ever be submitted from the self-test.
class NoPrinters : public CupsBackend {
public:
    PrinterSnapshot snapshot(const QString& queue) override
    {
        PrinterSnapshot s;
        s.queue = queue;
        return s;
    }
    QList<PrinterInfo> printers() override { return {}; }
    std::optional<PrinterInfo> autoD700() override { return std::nullopt; }
    PrinterProfile profile(const QString& queue, const QString&, const QString&) override
    {
        PrinterProfile p;
        p.queue = queue;
        return p;
    }
    std::optional<bool> jobPending(const QString&, qint64) override { return std::nullopt; }
    std::optional<bool> jobCompleted(const QString&, qint64) override { return std::nullopt; }
    std::optional<CUPS::JobState> jobState(const QString&, qint64) override { return std::nullopt; }
    QStringList jobOptions(const QString&, const Preset&, const PrintGeometry&, bool) override { return {}; }
    qint64 submit(const QString&, const QString&, const QString&, const QStringList&) override
    {
        throw AppError(QStringLiteral("Öz testte baskı gönderilmez."));
    }
    bool cancelJob(const QString&, qint64) override { return false; }
    bool enable(const QString&) override { return false; }
    QStringList supportedCommands(const QString&) override { return {}; }
    bool sendCommand(const QString&, const QString&) override { return false; }
    bool hold(const QString&, qint64) override { return false; }
    bool release(const QString&, qint64) override { return false; }
};

} // namespace

void queueChecks(const Run& run)
{
    AppServices services;
    services.clock = std::make_shared<IdleClock>();
    services.cups = std::make_shared<NoPrinters>();
    services.updateCheck = [] { return QtFuture::makeReadyFuture(Updater::CheckResult{}); };
    // Folders the state derives defaults from stay inside the work folder.
    services.documentsHome = run.work;
    services.homeFolder = run.work;

    try {
        Storage storage(run.path(QStringLiteral("start-stop")));
        AppState state(storage, services);
        state.stop();
        check(!state.running(), QStringLiteral("STOP kuyruğu durdurur"));
        state.start();
        check(state.running(), QStringLiteral("START durdurulan kuyruğu yeniden açar"));
    } catch (const std::exception& e) {
        check(false, QStringLiteral("START/STOP testi: ") + errorText(e));
    }
}

} // namespace SelfTest
