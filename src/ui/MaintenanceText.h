#pragma once

// What the maintenance centre and its task pages show, worked out from the
// printer snapshot, the profile, the declared commands and the log; no widgets.

#include "app/AppState.h"
#include "printer/PrinterProfile.h"
#include "printer/PrinterSnapshot.h"
#include "ui/T.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

struct MaintenanceText {
    static QString header(const PrinterProfile& profile);
    static QString connection(const PrinterSnapshot& printer);
    static QColor connectionColor(const PrinterSnapshot& printer);
    // For the Fujifilm kinds and a sheet printer: their maintenance is the
    // maker's own.
    static std::optional<QString> makerNote(const PrinterProfile& profile);
    static inline const QColor barColor = colorFromHex(0xB0561E);
    // The summary while the printer is not ready.
    static std::optional<QString> statusBar(const PrinterSnapshot& printer);
    // "Uyarı: " lines of the reasons that do not stop printing (CUPS's own
    // bookkeeping left out).
    static QStringList warnings(const PrinterSnapshot& printer);
    // The five newest log lines, or the one line saying there are none.
    static QStringList recentLog(const QStringList& log);

    // Task page.
    static std::optional<QString> notReadyBar(const PrinterSnapshot& printer);
    static QString commandsLine(const QStringList& commands);
    // The maintenance cartridge is full or nearly so.
    static bool maintFull(const PrinterSnapshot& printer);
    static QString question(const QString& title);
    static QString questionText();
    static QString sendMessage(const QString& title, AppState::MaintenanceResult result);
    static QString paperLine(double rollWidth);
    static QString toolButton(const QString& title);
};
