#pragma once

// What the printer status window shows, worked out from the printer
// snapshot, the profile, the settings and the orders; no widgets.

#include "model/AppSettings.h"
#include "model/InkLevel.h"
#include "model/Order.h"
#include "printer/PrinterProfile.h"
#include "printer/PrinterSnapshot.h"

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

struct BarLook {
    QString text;
    QColor color;
    QColor textColor;

    bool operator==(const BarLook&) const = default;
};

struct PrinterStatusText {
    static QString header(const PrinterProfile& profile);
    // Red with the summary while something stops printing or the queue is
    // missing, green while ready, else none.
    static std::optional<BarLook> statusBar(const PrinterSnapshot& printer);
    static QString usbText(const PrinterSnapshot& printer);
    static QString usbLine(const PrinterSnapshot& printer);

    // The printer reported inks in its last query.
    static bool live(const PrinterSnapshot& printer);
    // The live levels, else the saved ones.
    static QList<InkLevel> inks(const PrinterSnapshot& printer, const AppSettings& settings);
    static QString inkCaption(const PrinterSnapshot& printer, const AppSettings& settings);
    // "%42", or "—" for a level the printer does not give.
    static QString levelText(qint64 level);
    // "Bitti" at 0, "Az" from 1 to 15, else empty.
    static QString levelBadge(qint64 level);

    static QString checkedLine(const PrinterSnapshot& printer);
    static std::optional<QString> inkDateLine(const AppSettings& settings);

    // "BASKIYI DURDURUR" for a blocking reason, "BİLGİ" for CUPS's own
    // bookkeeping, else "UYARI", with its colour.
    static QString reasonTag(const PrinterSnapshot& printer, const QString& reason);
    static QColor reasonTagColor(const PrinterSnapshot& printer, const QString& reason);

    // Orders rendering, submitted, paused or uncertain, in list order.
    static QList<Order> jobs(const QList<Order>& orders);
    static QString jobTitle(const Order& order);
    // "hazırlanıyor" without a CUPS job, else "iş N".
    static QString jobNumber(const Order& order);
    static QString jobSheets(const Order& order);

    static QString paperLine(const PrinterProfile& profile, const AppSettings& settings, qsizetype paperCount);
    static QString queueLine(const PrinterSnapshot& printer);
    // The queue was found paused: the re-enable button shows.
    static bool paused(const PrinterSnapshot& printer);
};
