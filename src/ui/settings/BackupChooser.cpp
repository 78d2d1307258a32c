/*
 * Restore picker that accepts either an existing folder or a .zip file (suffix in any case) and
 * records its absolute path, which the caller reads from chosen() once exec() returns Accepted.
 */
#include "ui/settings/BackupChooser.h"

#include <QFileInfo>

BackupChooser::BackupChooser(QWidget* parent)
    : QFileDialog(parent, QStringLiteral("Yedek klasörünü veya .zip arşivini seçin"))
{
    // The accept() below decides; a native dialog would bypass it.
    setOption(QFileDialog::DontUseNativeDialog);
    setFileMode(QFileDialog::ExistingFile);
    setNameFilter(QStringLiteral("Yedek klasörü veya .zip arşivi (*.zip *.ZIP)"));
    setWindowModality(Qt::ApplicationModal);
}

void BackupChooser::accept()
{
    const QStringList files = selectedFiles();
    const QString path = files.isEmpty() ? QString() : files.first();
    const QFileInfo info(path);
    // A folder is taken as the choice instead of being entered. A .zip matches whatever its case,
    // so BACKUP.ZIP passes. Anything else is handed to the base accept.
    if (info.isDir() || (info.isFile() && info.suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) == 0)) {
        m_chosen = info.absoluteFilePath();
        done(QDialog::Accepted);
        return;
    }
    QFileDialog::accept();
}
