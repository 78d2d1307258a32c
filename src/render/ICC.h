#pragma once

// Finds the printer maker's ICC profile for the current printer kind and a
// paper's media name, and makes the colour space the print raster is
// rendered in. Nothing is cached: every call lists the folders anew.

#include "printer/PrinterKind.h"
#include "render/ColorSpace.h"

#include <QDir>
#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>
#include <utility>

namespace ICC {

// The printer whose profiles are searched; written by the printer refresh,
// read by background rendering.
inline std::atomic<PrinterKind> kind{PrinterKind::epsonD700};

// Where the drivers keep their profiles. The defaults are the system folders;
// tests point them elsewhere.
struct Folders {
    // One "<token>.profiles" bundle per Epson SL model.
    QString epsonRoot = QStringLiteral("/usr/share/color/icc/EPSON/InkjetPrinterC/ICCProfiles");
    // Walked recursively, in this order, for the Fujifilm kinds.
    QStringList fujiFolders{QStringLiteral("/usr/share/color/icc"),
                            QDir::homePath() + QStringLiteral("/.local/share/icc"),
                            QStringLiteral("/usr/share/color/icc/FUJIFILM")};
};

QString epsonRoot(const Folders& folders = Folders());

// The folder of the current Epson model's profiles (for a kind without a
// token, the SL-D700's).
QString epsonDir(const Folders& folders = Folders());

// The installed profile files (.icc/.icm) of the current kind, in discovery order.
QStringList candidates(const Folders& folders = Folders());

// The profile for a media name: the first candidate naming it in
// parentheses, else the first naming it at all (case-insensitive).
std::optional<QString> profileURL(const QString& media, const Folders& folders = Folders());

// The media's profile as a colour space with the file's name without its
// extension; nothing when there is no profile or lcms2 rejects it.
std::optional<std::pair<ColorSpace, QString>> colorSpace(const QString& media,
                                                         const Folders& folders = Folders());

// The file names of all candidates, sorted.
QStringList installedProfiles(const Folders& folders = Folders());

} // namespace ICC
