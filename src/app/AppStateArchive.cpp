#include "app/AppState.h"

#include "app/ArchiveTransfer.h"
#include "store/Backup.h"

void AppState::exportArchive(const QString& path) { m_transfer->exportArchive(path); }
void AppState::restoreBackup(const QString& path) { m_transfer->restore(path); }
bool AppState::restoring() const { return m_transfer->restoring(); }
QString AppState::defaultBackupFolder() const { return Backup::defaultFolder(m_services.documentsHome); }
