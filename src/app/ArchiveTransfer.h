#pragma once

#include "store/Backup.h"

#include <QString>
#include <QThreadPool>
#include <memory>
#include <mutex>

class AppState;

// The zip export and the merging restore of an AppState's archive. Both run
// in the background one after the other, and hold the archive lock that the
// state's full backups take too, so a restore never overlaps a backup or an
// export: whichever comes later waits.
class ArchiveTransfer {
public:
    explicit ArchiveTransfer(AppState& state);
    ~ArchiveTransfer(); // waits for a running export or restore

    void exportArchive(const QString& path);
    void restore(const QString& path);
    bool restoring() const { return m_restoring > 0; }

private:
    void restored(const std::optional<Backup::RestoreResult>& result, const QString& error);

    AppState& m_state;
    std::shared_ptr<std::mutex> m_archiveLock = std::make_shared<std::mutex>();
    QThreadPool m_lane;
    int m_restoring = 0; // asked for and not yet finished
};
