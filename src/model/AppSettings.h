#pragma once

#include "model/InkLevel.h"
#include "model/PaperSize.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The application-wide settings kept in settings.json. Values are taken as
// stored; whoever uses a value bounds it.
struct AppSettings {
    QString printerQueue;          // empty: the roll printer is chosen automatically
    bool pdfMode = false;
    QString pdfFolder;
    QString backupFolder;
    bool autoBackup = true;
    double rollWidth = 152.0;      // mm
    qint64 verifyGrid = 4;
    bool sortByName = true;
    QString shopName;
    QString shopPhone;
    QString currency = QStringLiteral("₺");
    std::optional<QDateTime> lastBackup;
    qint64 nextOrderNumber = 1;
    bool startWithICCProof = false;
    QString userAppPath;
    bool pricing = false;
    QList<InkLevel> lastInks;
    std::optional<QDateTime> lastInkDate;
    QStringList maintenanceLog;    // newest first
    QList<PaperSize> customPapers;
    QString sheetPaper;

    // Dates as ISO 8601 text; absent dates are left out. Throws JsonError for
    // a non-finite roll width.
    QJsonObject toJson() const;
    // Lenient: every key on its own; missing, null or unreadable keys keep
    // their defaults. Throws JsonError only when `v` is no JSON object.
    static AppSettings fromJson(const QJsonValue& v);

    bool operator==(const AppSettings&) const = default;
};

size_t qHash(const AppSettings& s, size_t seed = 0);
