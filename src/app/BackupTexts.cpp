/*
 * Builds the backup window's lines from a status string, the last backup time and the counts of a
 * restore.
 */
#include "app/BackupTexts.h"

#include "model/TextHelpers.h"

namespace BackupTexts {

QString statusLine(const QString& backupStatus, const std::optional<QDateTime>& lastBackup)
{
    if (!backupStatus.isEmpty())
        return backupStatus;
    if (!lastBackup)
        return QStringLiteral("Henüz yedek alınmadı.");
    return QStringLiteral("Son yedek: ") + trDate(*lastBackup);
}

QString restoreLine(const Backup::RestoreResult& r)
{
    QString line = QStringLiteral("Yedek geri alındı: ") + QString::number(r.added)
                   + QStringLiteral(" sipariş eklendi, ") + QString::number(r.skipped)
                   + QStringLiteral(" zaten vardı; ") + QString::number(r.presets) + QStringLiteral(" preset, ")
                   + QString::number(r.corrections) + QStringLiteral(" renk ayarı eklendi.");
    // The unreadable count is appended only when it is positive. For example, 3 adds " 3 kayıt
    // okunamadı, eklenmedi."; zero leaves the line unchanged.
    if (r.unreadable > 0)
        line += QLatin1Char(' ') + QString::number(r.unreadable) + QStringLiteral(" kayıt okunamadı, eklenmedi.");
    return line;
}

} // namespace BackupTexts
