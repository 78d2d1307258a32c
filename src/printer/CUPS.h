#pragma once

#include "model/AppError.h"
#include "model/Preset.h"
#include "printer/PrintGeometry.h"
#include "printer/PrinterInfo.h"
#include "printer/PrinterSnapshot.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

// Talking to the local CUPS server through its command-line tools, each run
// through `shell` with its own time-out. Failures come back as false, empty,
// absent or a snapshot not found; only `submit` throws (AppError).
namespace CUPS {

inline const QString lp = QStringLiteral("/usr/bin/lp");
inline const QString cancel = QStringLiteral("/usr/bin/cancel");
inline const QString lpoptions = QStringLiteral("/usr/bin/lpoptions");
inline const QString ipptool = QStringLiteral("/usr/bin/ipptool");
inline const QString cupsenable = QStringLiteral("/usr/sbin/cupsenable");
inline const QString lpstat = QStringLiteral("/usr/bin/lpstat");
// The maker's maintenance application; not installed on Linux.
inline const QString maintenanceTool =
    QStringLiteral("/Library/Printers/EPSON/InkjetPrinterC/Utility/UT/SL Printer Maintenance Tool.app");

// ---- IPP queries ----------------------------------------------------------

// One printer or job as ipptool displays it: attribute name to value text
// (a 1setOf value stays one text, its members separated by commas).
using IppObject = QMap<QString, QString>;

struct IppResponse {
    bool ok = false; // a successful status line (and, from `ipp`, exit status 0)
    QList<IppObject> objects;

    bool operator==(const IppResponse&) const = default;
};

// The text of an ipptool test file for one operation asking for `attributes`.
// `extra` goes in unchanged after the URI line; `uri` adds printer-uri $uri.
QString ippTest(const QString& operation, const QStringList& attributes, const QString& extra = {},
                bool uri = true);

// Runs the test against `uri` with ipptool (10 s) and reads its answer.
IppResponse ipp(const QString& uri, const QString& test);

// What `ipp` reads from ipptool's standard output ("ipptool -t -v").
IppResponse parseIpp(const QString& output);

// The snapshot of `queue` from a Get-Printer-Attributes answer.
PrinterSnapshot snapshotFrom(const QString& queue, const IppResponse& response);

// The queues of a CUPS-Get-Printers answer; objects without a name are skipped.
QList<PrinterInfo> printersFrom(const QList<IppObject>& objects);

// The queue's state; `found` false when the name is not a CUPS queue name or
// the server gave no printer state.
PrinterSnapshot snapshot(const QString& queue);

// Every queue of the local server, in its order.
QList<PrinterInfo> printers();

// True while the job is not finished, false when the server no longer lists
// it as unfinished, absent when the server could not be asked.
std::optional<bool> jobPending(const QString& queue, qint64 job);

// True when the server lists the job as finished in the completed state,
// false when its list of finished jobs lacks it or lists it cancelled or
// aborted, absent when the server could not be asked.
std::optional<bool> jobCompleted(const QString& queue, qint64 job);

// How far the server has got with a job.
enum class JobState { pending, held, processing, stopped, cancelled, aborted, completed };

// The job's state in a Get-Job-Attributes answer; absent when the answer is
// not successful or names no state.
std::optional<JobState> jobStateFrom(const IppResponse& response);

// The job's state; absent when the server could not be asked or does not
// know the job.
std::optional<JobState> jobState(const QString& queue, qint64 job);

// ---- Jobs and queue commands ----------------------------------------------

// A queue's choices per option keyword (each list in lpoptions' order), default
// mark removed. jobOptions walks the keywords in this map's (alphabetical) order.
using QueueOptions = QMap<QString, QStringList>;

// The roll printer's queue: the first roll queue on USB, else the first roll queue.
std::optional<PrinterInfo> autoD700();

// What "lpoptions -p <queue> -l" offers (10 s); empty when nothing usable came back.
QueueOptions options(const QString& queue);
QueueOptions parseOptions(const QString& lpoptionsOutput);

// The lp arguments of one print job (between the title and the file). `ppd`
// is the queue's PPD text; absent: it is read for the queue.
QStringList jobOptions(const QString& queue, const Preset& preset, const PrintGeometry& geometry,
                       bool appColorMatching = true, const std::optional<QString>& ppd = std::nullopt);

// The same with the queue's options given instead of asked for.
QStringList jobOptions(const Preset& preset, const PrintGeometry& geometry, bool appColorMatching,
                       const QString& ppd, const QueueOptions& queueOptions);

// Thrown when lp may have handed the job over although no job number came
// back (it timed out, or its answer names no job): the order must not be
// sent again before someone has looked at the CUPS queue.
class SubmitUncertain : public AppError {
public:
    using AppError::AppError;
};

// Hands the PDF to lp (120 s) and returns the CUPS job number. Throws
// AppError when lp refuses it, SubmitUncertain when the outcome is unknown.
qint64 submit(const QString& queue, const QString& pdf, const QString& title, const QStringList& options,
              double timeoutSeconds = 120);

// The job number in lp's answer: the queue name, "-" and digits.
std::optional<qint64> jobNumber(const QString& queue, const QString& lpOutput);

// Job and queue commands (30 s each): true when the tool succeeded.
bool cancelJob(const QString& queue, qint64 job);
bool hold(const QString& queue, qint64 job);
bool release(const QString& queue, qint64 job);
bool enable(const QString& queue);

// The maintenance commands the queue's driver lists in *cupsCommands.
QStringList supportedCommands(const QString& queue);
QStringList commandsIn(const QString& ppd);

// Sends one maintenance command to the printer as a CUPS command file (30 s).
bool sendCommand(const QString& queue, const QString& command);

// Whether the queue's driver allows a custom page size (true when its PPD
// cannot be read).
bool supportsCustomSize(const QString& queue);

} // namespace CUPS
