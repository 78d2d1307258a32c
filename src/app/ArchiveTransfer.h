#pragma once

#include "store/Backup.h"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class StateAccess;
class Storage;

// The zip export and the merging restore of the application state's
// archive. Both run in the background one after the other, and hold the
// archive lock that the state's full backups take too (see holdingArchive),
// so a restore never overlaps a backup or an export: whichever comes later
// waits.
class ArchiveTransfer : public QObject {
    Q_OBJECT

public:
    using BackupRun = std::function<QString(const Storage& storage, const QString& folder, const QString& version)>;

    explicit ArchiveTransfer(StateAccess& state);
    ~ArchiveTransfer() override; // waits for a running export or restore

    // `backup` taking the archive lock, so that it waits for a running
    // restore or export and they wait for it.
    BackupRun holdingArchive(BackupRun backup) const;

    void exportArchive(const QString& path);
    void restore(const QString& path);
    bool restoring() const { return m_restoring > 0; }

Q_SIGNALS:
    void restoringChanged();
    void restoreFinished(const std::optional<Backup::RestoreResult>& result, const QString& error);

private:
    void restored(const std::optional<Backup::RestoreResult>& result, const QString& error);

    StateAccess& m_state;
    std::shared_ptr<std::mutex> m_archiveLock = std::make_shared<std::mutex>();
    QThreadPool m_lane;
    int m_restoring = 0; // asked for and not yet finished
};
