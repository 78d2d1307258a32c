#pragma once

#include "model/PaperSize.h"
#include "model/Preset.h"
#include "printer/PrintGeometry.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Reading what the program needs from a queue's PostScript Printer
// Description: the sheet papers of a sheet printer's driver and the page-size
// keywords of a roll printer's driver. Lengths handed out are mm.
namespace PPD {

// Where CUPS keeps the queues' PPD files, and the local CUPS server that
// hands them out when the files are readable only by root and lp.
inline const QString defaultFolder = QStringLiteral("/etc/cups/ppd/");

struct Source {
    QString folder = defaultFolder; // ends with a slash
    QString host = QStringLiteral("localhost");
    quint16 port = 631; // 0: the server is never asked
};

// The PPD file of `queue`: folder + queue + ".ppd".
QString path(const QString& queue, const QString& folder = defaultFolder);

// Whether `queue` is a name CUPS can give a queue; others are never used to
// build a file path or address.
bool validQueueName(const QString& queue);

// The PPD text as UTF-8 when the bytes are valid UTF-8, else as ISO Latin 1.
QString decode(const QByteArray& bytes);

// The queue's PPD text: its file, or when that cannot be read, the copy the
// CUPS server serves (a bounded blocking request, safe on any thread).
// Absent when neither can be had.
std::optional<QString> text(const QString& queue, const Source& source = {});

// The sheet papers in a PPD text, stored portrait, ascending by area.
QList<PaperSize> parsePapers(const QString& ppd);

// The sheet papers of the queue's driver (of the simulator for its queue);
// empty when its PPD cannot be had.
QList<PaperSize> papers(const QString& queue, const Source& source = {});

// The keyword of the driver's roll page matching the geometry's page,
// preferring one whose borderless mark equals the wish.
std::optional<QString> rollPageSize(const PrintGeometry& geometry, bool borderless, const QString& ppd);

// The paper of `papers` (stored portrait) that suits the preset best.
std::optional<PaperSize> best(const Preset& preset, const QList<PaperSize>& papers);

} // namespace PPD
