#include "app/ArchiveTransfer.h"

#include "app/AppState.h"
#include "app/AppVersion.h"
#include "model/AppError.h"
#include "model/CorrectionPreset.h"
#include "model/Preset.h"
#include "store/Storage.h"

#include <QFileInfo>

ArchiveTransfer::ArchiveTransfer(AppState& state) : m_state(state)
{
    m_lane.setMaxThreadCount(1);
    // Full backups take the same lock, so they wait for a restore or an
    // export that runs (and make them wait in turn).
    auto backup = m_state.m_services.backup;
    m_state.m_services.backup = [backup, lock = m_archiveLock](const Storage& storage, const QString& folder,
                                                                const QString& version) {
        std::lock_guard hold(*lock);
        return backup(storage, folder, version);
    };
}

ArchiveTransfer::~ArchiveTransfer() { m_lane.waitForDone(); }

void ArchiveTransfer::exportArchive(const QString& path)
{
    m_state.setBackupStatus(QStringLiteral("Arşiv dosyası hazırlanıyor…"));
    m_state.runInBackground(
        [this, path, lock = m_archiveLock, &storage = m_state.m_storage]() -> std::function<void()> {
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
                if (m_state.m_services.reveal)
                    m_state.m_services.reveal(path);
            };
        },
        &m_lane);
}

void ArchiveTransfer::restore(const QString& path)
{
    if (m_restoring++ == 0)
        Q_EMIT m_state.restoringChanged();
    m_state.runInBackground(
        [this, path, lock = m_archiveLock, &storage = m_state.m_storage]() -> std::function<void()> {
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
    AppState& st = m_state;
    if (result) {
        // The restore rewrote the files; the lists in memory follow them
        // without writing anything back.
        st.reloadOrders();
        st.setPresets(st.m_storage.load<QList<Preset>>(QStringLiteral("presets.json")).value_or(st.m_presets));
        st.setCorrections(st.m_storage.load<QList<CorrectionPreset>>(QStringLiteral("corrections.json"))
                              .value_or(st.m_corrections));
    }
    if (--m_restoring == 0)
        Q_EMIT st.restoringChanged();
    Q_EMIT st.restoreFinished(result, error);
}
