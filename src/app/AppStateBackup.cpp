// Automatic and manual backups of the archive.

#include "app/AppState.h"

#include "app/AppVersion.h"
#include "model/AppError.h"
#include "model/TextHelpers.h"
#include "store/Storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

constexpr double backupDelaySeconds = 30.0;

// The mount points the system mounts from its static table, "/" left out.
QStringList staticMountPoints(const QString& fstab)
{
    QStringList out;
    QFile file(fstab);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2 || !fields[1].startsWith('/'))
            continue;
        // fstab writes blanks in paths as octal escapes.
        QByteArray point = fields[1];
        point.replace("\\040", " ").replace("\\011", "\t").replace("\\134", "\\");
        const QString path = QDir::cleanPath(QString::fromUtf8(point));
        if (path != QLatin1String("/"))
            out.append(path);
    }
    return out;
}

// The nearest folder at or above `path` that exists.
QString existingAncestor(QString path)
{
    while (!QFileInfo(path).isDir() && path != QLatin1String("/") && !path.isEmpty())
        path = QFileInfo(path).absolutePath();
    return path;
}

bool inside(const QString& path, const QString& folder)
{
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

} // namespace

void AppState::scheduleBackup()
{
    if (!m_settings.autoBackup || m_settings.backupFolder.isEmpty())
        return;
    if (m_backupTimer)
        m_clock->cancel(m_backupTimer);
    m_backupTimer = m_clock->schedule(backupDelaySeconds, [this] {
        m_backupTimer = 0;
        backupNow(true);
    });
}

bool AppState::backupReachable(const QString& folder) const
{
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // A folder on a volume of the static mount table is reachable only while
    // that volume is mounted: its empty mount point lies on the system disk.
    const QString storedOn = QStorageInfo(existingAncestor(path)).rootPath();
    for (const QString& point : staticMountPoints(m_services.fstab))
        if (inside(path, point) && !inside(QDir::cleanPath(storedOn), point))
            return false;
    if (QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return true;
    const QString home = QDir::cleanPath(m_services.homeFolder);
    return !home.isEmpty() && inside(path, home);
}

void AppState::backupNow(bool silent)
{
    const QString folder = m_settings.backupFolder;
    if (!backupReachable(folder)) {
        setBackupStatus(QStringLiteral("Yedek konumuna ulaşılamıyor (disk bağlı değil olabilir). Ana arşiv bu "
                                       "bilgisayarda güvende."));
        return;
    }
    if (m_backingUp) {
        // Never two at once (they would share a snapshot stamp): one more
        // runs when this one ends, and reports unless both asked for silence.
        m_backupAgain = m_backupAgain ? (*m_backupAgain && silent) : silent;
        return;
    }
    m_backingUp = true;
    setBackupStatus(QStringLiteral("Yedekleniyor…"));
    runInBackground([this, backup = m_services.backup, folder, silent]() -> std::function<void()> {
        try {
            const QString snapshot = backup(m_storage, folder, appVersion());
            return [this, snapshot, silent] { backupEnded(snapshot, {}, silent); };
        } catch (const std::exception& e) {
            const QString error = errorText(e);
            return [this, error, silent] { backupEnded(std::nullopt, error, silent); };
        }
    });
}

void AppState::backupEnded(const std::optional<QString>& snapshot, const QString& error, bool silent)
{
    m_backingUp = false;
    if (snapshot) {
        const QDateTime at = now();
        AppSettings s = m_settings;
        s.lastBackup = at;
        setSettings(s);
        saveSettingsFile();
        setBackupStatus(QStringLiteral("Son yedek: ") + trDate(at) + QStringLiteral(" · ")
                        + QFileInfo(QDir::cleanPath(*snapshot)).fileName());
        if (!silent)
            setToast(QStringLiteral("Yedek tamamlandı."));
    } else {
        setBackupStatus(QStringLiteral("Yedek tamamlanamadı: ") + error);
    }
    if (m_backupAgain) {
        // A second later: snapshots are named by the second they start in.
        const bool again = *m_backupAgain;
        m_backupAgain.reset();
        m_backingUp = true;
        m_clock->schedule(1.0, [this, again] {
            m_backingUp = false;
            backupNow(again);
        });
    }
}
