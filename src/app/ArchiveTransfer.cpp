/*
 * Export and restore run on a one-thread pool, so they run one after another. Each holds a mutex
 * that is shared by pointer with any backup wrapped through holdingArchive. The work runs off the
 * main thread through the state's runInBackground and returns a closure that reports or finishes
 * on the main thread. The destructor waits for the pool before the members go.
 */
#include "app/ArchiveTransfer.h"

#include "app/AppServices.h"
#include "app/AppVersion.h"
#include "app/StateAccess.h"
#include "model/AppError.h"
#include "store/Storage.h"

#include <QFileInfo>

ArchiveTransfer::ArchiveTransfer(StateAccess& state) : m_state(state) { m_lane.setMaxThreadCount(1); }

ArchiveTransfer::~ArchiveTransfer() { m_lane.waitForDone(); }

ArchiveTransfer::BackupRun ArchiveTransfer::holdingArchive(BackupRun backup) const
{
    // The lambda captures its own shared_ptr to the mutex, so the wrapped backup keeps the mutex
    // alive even if the transfer object is destroyed first.
    return [backup = std::move(backup), lock = m_archiveLock](const Storage& storage, const QString& folder,
                                                              const QString& version) {
        std::lock_guard hold(*lock);
        return backup(storage, folder, version);
    };
}

void ArchiveTransfer::exportArchive(const QString& path)
{
    m_state.setBackupStatus(QStringLiteral("Arşiv dosyası hazırlanıyor…"));
    m_state.runInBackground(
        [this, path, lock = m_archiveLock, &storage = m_state.storage()]() -> std::function<void()> {
            QString error;
            try {
                std::lock_guard hold(*lock);
                Backup::exportZip(storage, path, appVersion());
            } catch (const std::exception& e) {
                error = errorText(e);
            }
            return [this, path, error] {
                if (!error.isEmpty()) {
                    m_state.setBackupStatus(QStringLiteral("Arşiv oluşturulamadı: ") + error);
                    return;
                }
                m_state.setBackupStatus(QStringLiteral("Arşiv dosyası kaydedildi: ") + QFileInfo(path).fileName());
                if (m_state.services().reveal)
                    m_state.services().reveal(path);
            };
        },
        &m_lane);
}

void ArchiveTransfer::restore(const QString& path)
{
    // The post-increment means only the first of overlapping restores emits. For example, two
    // queued restores go 0→1, which emits, then 1→2, which does not.
    if (m_restoring++ == 0)
        Q_EMIT restoringChanged();
    m_state.runInBackground(
        [this, path, lock = m_archiveLock, &storage = m_state.storage()]() -> std::function<void()> {
            try {
                std::lock_guard hold(*lock);
                const Backup::RestoreResult result = Backup::restore(path, storage);
                return [this, result] { restored(result, {}); };
            } catch (const std::exception& e) {
                const QString error = errorText(e);
                return [this, error] { restored(std::nullopt, error); };
            }
        },
        &m_lane);
}

void ArchiveTransfer::restored(const std::optional<Backup::RestoreResult>& result, const QString& error)
{
    // The state reloads only on success. On failure the counter still drops and restoreFinished
    // still carries the error text.
    if (result)
        m_state.reloadFromArchive();
    if (--m_restoring == 0)
        Q_EMIT restoringChanged();
    Q_EMIT restoreFinished(result, error);
}
