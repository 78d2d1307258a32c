#pragma once

#include "model/PaperSize.h"
#include "printer/CUPS.h"
#include "printer/PrinterInfo.h"
#include "printer/PrinterSnapshot.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

// A stand-in for an Epson SL-D700 (or another model) so the whole order flow
// runs without a printer. While the user-defaults switch "simulateD700" is on,
// the printing backend sends every operation on the queue "EPSON_SL_D700" here.
// Jobs advance by 4 s of unblocked time per page, measured between calls.
// Every operation is safe from any thread.
class SimPrinter {
public:
    struct Job {
        qint64 pages = 0;
        QDateTime start;
        bool held = false;
        std::optional<QDateTime> heldAt; // progress is counted up to here
        bool done = false;
        bool cancelled = false;
        double progress = 0; // seconds of printing done

        bool operator==(const Job&) const = default;
    };

    using Clock = std::function<QDateTime()>;

    static inline const QString queue = QStringLiteral("EPSON_SL_D700");
    static constexpr double secondsPerPage = 4.0;

    // The user-defaults switch "simulateD700", read each time.
    static bool enabled();
    // Model codes with their make-and-model texts, in menu order.
    static const QList<std::pair<QString, QString>>& models();
    // The driver options the simulated printer offers.
    static CUPS::QueueOptions options();
    // The maintenance commands it accepts.
    static QStringList supportedCommands();
    // The one simulator of the program, on the system clock and the
    // documents folder.
    static SimPrinter& shared();

    // `documentsHome`: where the folder of submitted copies is made.
    explicit SimPrinter(Clock clock = &QDateTime::currentDateTime, QString documentsHome = {});
    SimPrinter(const SimPrinter&) = delete;
    SimPrinter& operator=(const SimPrinter&) = delete;

    // The chosen model code, kept in the user defaults as "simModel".
    QString model() const;
    void setModel(const QString& code);
    QString makeModel() const;
    // Its entry in the queue list: on USB, the model in the device address.
    PrinterInfo info() const;
    QString outFolder() const;
    // The sheet model's papers; empty for the roll models.
    QList<PaperSize> papers() const;

    PrinterSnapshot snapshot();
    // Takes a copy of the PDF as a new job and returns its id; throws AppError.
    qint64 submit(const QString& pdf, const QString& title);
    std::optional<bool> pending(qint64 job); // never absent
    bool completed(qint64 job);
    // As the server would tell it: processing once printing has begun; none
    // for a job it never took.
    std::optional<CUPS::JobState> state(qint64 job);
    bool cancel(qint64 job);
    bool hold(qint64 job);
    bool release(qint64 job);
    bool enableQueue();
    bool command(const QString& command);

    // Fault conditions: "usb", "media", "cover", "jam", "inkLow", "inkEmpty",
    // "maint", "paused". Other keys are ignored (get: false).
    void set(const QString& key, bool value);
    bool get(const QString& key) const;

    QStringList commandLog() const;

private:
    void tick(); // with m_lock held
    bool setHeld(qint64 job, bool held);
    bool blocked() const;
    static bool SimPrinter::*condition(const QString& key); // null for other keys

    Clock m_clock;
    QString m_documentsHome;

    mutable std::mutex m_lock;
    QMap<qint64, Job> m_jobs;
    qint64 m_nextJob = 100;
    bool m_usbConnected = true;
    bool m_mediaEmpty = false;
    bool m_coverOpen = false;
    bool m_paperJam = false;
    bool m_inkLow = false;
    bool m_inkEmpty = false;
    bool m_maintenanceFull = false;
    bool m_queuePaused = false;
    QStringList m_commandLog;
};
