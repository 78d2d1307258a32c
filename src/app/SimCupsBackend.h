#pragma once

#include "app/CupsBackend.h"

#include <functional>
#include <memory>

class SimPrinter;

// The printing system with the printer simulator in it: while the simulator
// is switched on, its queue is answered by the simulator and listed first;
// every other queue, and every queue while it is off, by `real`.
class SimCupsBackend final : public CupsBackend {
public:
    // `enabled` is asked at every call; by default the user-defaults switch.
    SimCupsBackend(SimPrinter& sim, std::shared_ptr<CupsBackend> real, std::function<bool()> enabled = {});

    PrinterSnapshot snapshot(const QString& queue) override;
    QList<PrinterInfo> printers() override;
    std::optional<PrinterInfo> autoD700() override;
    PrinterProfile profile(const QString& queue, const QString& device, const QString& makeModel) override;
    std::optional<bool> jobPending(const QString& queue, qint64 job) override;
    std::optional<bool> jobCompleted(const QString& queue, qint64 job) override;
    std::optional<CUPS::JobState> jobState(const QString& queue, qint64 job) override;
    QStringList jobOptions(const QString& queue, const Preset& preset, const PrintGeometry& geometry,
                           bool appColorMatching) override;
    qint64 submit(const QString& queue, const QString& pdf, const QString& title,
                  const QStringList& options) override;
    bool cancelJob(const QString& queue, qint64 job) override;
    bool hold(const QString& queue, qint64 job) override;
    bool release(const QString& queue, qint64 job) override;
    bool enable(const QString& queue) override;
    QStringList supportedCommands(const QString& queue) override;
    bool sendCommand(const QString& queue, const QString& command) override;

private:
    bool handles(const QString& queue) const;

    SimPrinter& m_sim;
    std::shared_ptr<CupsBackend> m_real;
    std::function<bool()> m_enabled;
};
