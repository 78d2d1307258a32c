/*
 * Schedules and runs the state's backups. schedule restarts a 30-second clock timer; backupNow
 * checks that the folder is reachable and runs the backup through runInBackground; ended records
 * the result on the main thread. m_running allows one backup at a time. A request made meanwhile
 * is folded into m_again and replayed through m_againTimer one second after the current backup
 * ends.
 */
#include "app/BackupScheduler.h"

#include "app/AppServices.h"
#include "app/AppVersion.h"
#include "app/StateAccess.h"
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
        // simplified() turns tabs and runs of spaces into single spaces, so the second field is
        // the mount point. Entries whose second field is not a path, such as swap lines, are
        // skipped.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 2 || !fields[1].startsWith('/'))
            continue;
        // fstab writes blanks in paths as octal escapes.
        QByteArray point = fields[1];
        // For example, "/mnt/my\040disk" becomes "/mnt/my disk".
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
    // Walks up through parent paths and stops at "/" or an empty string. For example,
    // "/media/usb/backups" with no "usb" folder present gives "/media".
    while (!QFileInfo(path).isDir() && path != QLatin1String("/") && !path.isEmpty())
        path = QFileInfo(path).absolutePath();
    return path;
}

bool inside(const QString& path, const QString& folder)
{
    // The folder is compared with a trailing slash added, so "/mnt/data2" is not inside
    // "/mnt/data". "/" already ends in a slash and is used as is.
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

} // namespace

BackupScheduler::BackupScheduler(StateAccess& state) : m_state(state) {}

BackupScheduler::~BackupScheduler()
{
    // A zero id means that timer is not pending.
    for (Clock::Id id : {m_timer, m_againTimer})
        if (id)
            m_state.clock().cancel(id);
}

void BackupScheduler::schedule()
{
    const AppSettings& settings = m_state.settings();
    if (!settings.autoBackup || settings.backupFolder.isEmpty())
        return;
    // Each change restarts the wait, so a burst of changes gets one backup, 30 seconds after the
    // last change.
    if (m_timer)
        m_state.clock().cancel(m_timer);
    m_timer = m_state.clock().schedule(backupDelaySeconds, [this] {
        // The id is cleared before the backup starts, so pending() reads false while that backup
        // runs.
        m_timer = 0;
        backupNow(true);
    });
}

bool BackupScheduler::reachable(const QString& folder) const
{
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // A folder on a volume of the static mount table is reachable only while
    // that volume is mounted: its empty mount point lies on the system disk.
    const QString storedOn = QStorageInfo(existingAncestor(path)).rootPath();
    // Example: with "/mnt/backup" in the table and the folder "/mnt/backup/x", if the nearest
    // existing folder lies on the root volume, storedOn is "/". That is not inside "/mnt/backup",
    // so the folder is refused.
    for (const QString& point : staticMountPoints(m_state.services().fstab))
        if (inside(path, point) && !inside(QDir::cleanPath(storedOn), point))
            return false;
    // Otherwise the folder counts as reachable when its parent exists, or when it lies within the
    // services' home folder even if the parents are missing.
    if (QFileInfo(QFileInfo(path).absolutePath()).isDir())
        return true;
    const QString home = QDir::cleanPath(m_state.services().homeFolder);
    return !home.isEmpty() && inside(path, home);
}

void BackupScheduler::backupNow(bool silent)
{
    const QString folder = m_state.settings().backupFolder;
    if (!reachable(folder)) {
        m_state.setBackupStatus(QStringLiteral("Yedek konumuna ulaşılamıyor (disk bağlı değil olabilir). Ana arşiv bu "
                                               "bilgisayarda güvende."));
        return;
    }
    if (m_running) {
        // Never two at once (they would share a snapshot stamp): one more
        // runs when this one ends, and reports unless both asked for silence.
        m_again = m_again ? (*m_again && silent) : silent;
        return;
    }
    m_running = true;
    m_state.setBackupStatus(QStringLiteral("Yedekleniyor…"));
    // The backup function, folder and silent flag are copied on the main thread; the storage is
    // captured by reference.
    m_state.runInBackground([this, backup = m_state.services().backup, &storage = m_state.storage(), folder,
                             silent]() -> std::function<void()> {
        try {
            const QString snapshot = backup(storage, folder, appVersion());
            return [this, snapshot, silent] { ended(snapshot, {}, silent); };
        } catch (const std::exception& e) {
            const QString error = errorText(e);
            return [this, error, silent] { ended(std::nullopt, error, silent); };
        }
    });
}

void BackupScheduler::ended(const std::optional<QString>& snapshot, const QString& error, bool silent)
{
    m_running = false;
    // On success, lastBackup goes through keepSettings and the status names the snapshot's file
    // name. On failure only the status changes.
    if (snapshot) {
        const QDateTime at = m_state.now();
        AppSettings s = m_state.settings();
        s.lastBackup = at;
        m_state.keepSettings(s);
        m_state.setBackupStatus(QStringLiteral("Son yedek: ") + trDate(at) + QStringLiteral(" · ")
                                + QFileInfo(QDir::cleanPath(*snapshot)).fileName());
        if (!silent)
            m_state.setToast(QStringLiteral("Yedek tamamlandı."));
    } else {
        m_state.setBackupStatus(QStringLiteral("Yedek tamamlanamadı: ") + error);
    }
    if (m_again) {
        // A second later: snapshots are named by the second they start in.
        const bool again = *m_again;
        m_again.reset();
        // m_running stays true through the one-second wait, so a request arriving then is folded
        // into m_again again. The timer clears the flag just before calling backupNow.
        m_running = true;
        m_againTimer = m_state.clock().schedule(1.0, [this, again] {
            m_againTimer = 0;
            m_running = false;
            backupNow(again);
        });
    }
}
