/*
 * AppState's archive operations are passed on to the ArchiveTransfer it owns. After a restore has
 * rewritten the files, reloadFromArchive brings the orders, presets and corrections in memory back
 * in line with them.
 */
#include "app/AppState.h"

#include "app/ArchiveTransfer.h"
#include "model/CorrectionPreset.h"
#include "model/Preset.h"
#include "store/Backup.h"
#include "store/Storage.h"

void AppState::exportArchive(const QString& path) { m_transfer->exportArchive(path); }
void AppState::restoreBackup(const QString& path) { m_transfer->restore(path); }
bool AppState::restoring() const { return m_transfer->restoring(); }
QString AppState::defaultBackupFolder() const { return Backup::defaultFolder(m_services.documentsHome); }

// The restore rewrote the files; the lists in memory follow them without
// writing anything back.
void AppState::reloadFromArchive()
{
    reloadOrders();
    // If load returns no value for a file, value_or keeps the current list, so the presets and
    // corrections are never emptied.
    setPresets(m_storage.load<QList<Preset>>(QStringLiteral("presets.json")).value_or(m_presets));
    setCorrections(m_storage.load<QList<CorrectionPreset>>(QStringLiteral("corrections.json")).value_or(m_corrections));
}
