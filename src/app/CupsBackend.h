#pragma once

#include "model/Preset.h"
#include "printer/CUPS.h"
#include "printer/PrintGeometry.h"
#include "printer/PrinterInfo.h"
#include "printer/PrinterProfile.h"
#include "printer/PrinterSnapshot.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

// What the application state asks of the printing system. The default
// implementation speaks to the local CUPS server; every call may block and
// every implementation must be safe to call from several threads at once.
class CupsBackend {
public:
    virtual ~CupsBackend() = default;

    virtual PrinterSnapshot snapshot(const QString& queue) = 0;
    virtual QList<PrinterInfo> printers() = 0;
    // The roll printer's queue when none is chosen.
    virtual std::optional<PrinterInfo> autoD700() = 0;
    virtual PrinterProfile profile(const QString& queue, const QString& device,
                                   const QString& makeModel) = 0;

    // True while the job is unfinished, false when it is not listed as
    // unfinished, none when the server could not be asked.
    virtual std::optional<bool> jobPending(const QString& queue, qint64 job) = 0;
    // True when the job is listed as completed, false when the server's list
    // of finished jobs lacks it (or lists it cancelled or aborted), none when
    // the server could not be asked.
    virtual std::optional<bool> jobCompleted(const QString& queue, qint64 job) = 0;
    // How far the server has got with the job; none when it could not be
    // asked or does not know the job.
    virtual std::optional<CUPS::JobState> jobState(const QString& queue, qint64 job) = 0;

    virtual QStringList jobOptions(const QString& queue, const Preset& preset,
                                   const PrintGeometry& geometry, bool appColorMatching) = 0;
    // The job number; throws AppError, CUPS::SubmitUncertain when the job
    // may have reached the queue all the same.
    virtual qint64 submit(const QString& queue, const QString& pdf, const QString& title,
                          const QStringList& options) = 0;
    virtual bool cancelJob(const QString& queue, qint64 job) = 0;
    virtual bool hold(const QString& queue, qint64 job) = 0;
    virtual bool release(const QString& queue, qint64 job) = 0;
    // Re-enables a paused queue.
    virtual bool enable(const QString& queue) = 0;
    // The maintenance commands the queue's driver accepts, and sending one.
    virtual QStringList supportedCommands(const QString& queue) = 0;
    virtual bool sendCommand(const QString& queue, const QString& command) = 0;

    // The local CUPS server, with the printer simulator answering for its
    // queue while the simulator is switched on.
    static std::shared_ptr<CupsBackend> system();
};
