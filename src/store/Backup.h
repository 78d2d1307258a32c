#pragma once

// Dated full backups of the archive (verified photo copies shared by all
// snapshots, a database copy, the setting files and a manifest per snapshot,
// LATEST naming the newest), their single-file zip form, and the merging
// restore of either into a running archive.

#include "store/Storage.h"

#include <QDateTime>
#include <QDir>
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace Backup {

// manifest.json of one snapshot.
struct Manifest {
    QDateTime created;
    QString app = QStringLiteral("Kirimat");
    QString version;
    qint64 orders = 0;              // rows of the snapshot's database copy
    QMap<QString, QString> assets;  // store name → digest, for every verified photo

    QJsonObject toJson() const;                     // dates as ISO 8601 text
    static Manifest fromJson(const QJsonObject& o); // strict: all five keys

    bool operator==(const Manifest&) const = default;
};

struct RestoreResult {
    qint64 added = 0;       // orders saved into the archive
    qint64 skipped = 0;     // orders whose id the archive already had
    qint64 presets = 0;     // presets appended to presets.json
    qint64 corrections = 0; // corrections appended to corrections.json
    qint64 unreadable = 0;  // rows of the backup whose order could not be read

    bool operator==(const RestoreResult&) const = default;
};

// "yyyy-MM-dd_HHmmss" in local time, with ASCII digits whatever the locale.
QString stamp(const QDateTime& when = QDateTime::currentDateTime());

// The setting files of the archive root that a snapshot copies, in order.
const QStringList& settingFiles();

// `home` + "Yedekler"; nothing creates it here.
QString defaultFolder(const QString& home = Storage::documentsHome());

// Adds one snapshot to the backup folder `to` and returns the snapshot's
// folder. Throws AppError; LATEST moves only when the snapshot is complete.
// The database is copied first and the photo store listed after it;
// `afterDatabaseCopy` runs in between (for tests).
QString make(const Storage& storage, const QString& to, const QString& version,
             const std::function<void()>& afterDatabaseCopy = {});

// Writes a zip holding one backup folder "Kirimat Yedek" with one snapshot.
// An existing file at `to` is replaced only by a complete archive. Working
// files go to `tempRoot` and are removed in every case. Throws AppError.
void exportZip(const Storage& storage, const QString& to, const QString& version,
               const QString& tempRoot = QDir::tempPath(),
               const std::function<void()>& afterDatabaseCopy = {});

// Merges a backup folder or zip into the running archive: new orders with
// their photos, presets and corrections with new names. Throws AppError.
RestoreResult restore(const QString& from, const Storage& into,
                      const QString& tempRoot = QDir::tempPath());

// The trimmed text of the folder's LATEST file; none when it cannot be read.
std::optional<QString> latestInfo(const QString& folder);

// The forms that names read from a backup must have before they become paths
// or keys: a store name (64 lower-case hex digits, ".", a lower-case
// extension), a backup stamp, a ten-digit order id.
bool isStoreName(const QString& name);
bool isStamp(const QString& text);
bool isOrderID(const QString& id);

} // namespace Backup
