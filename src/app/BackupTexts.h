#pragma once

#include "store/Backup.h"

#include <QDateTime>
#include <QString>
#include <optional>

// The lines the backup window shows.
namespace BackupTexts {

// The status: the state's backup status when it has one, else the last
// backup's time, else that there is none yet.
QString statusLine(const QString& backupStatus, const std::optional<QDateTime>& lastBackup);

// The result of a restore; rows that could not be read are named, so a
// partial merge is not reported as complete.
QString restoreLine(const Backup::RestoreResult& result);

} // namespace BackupTexts
