#include "app/InstanceLock.h"

#include <QDir>
#include <QFileInfo>

QString InstanceLock::fileName() { return QStringLiteral(".kirimat.lock"); }

InstanceLock::InstanceLock(const QString& archiveRoot)
    : m_path(QDir(archiveRoot).filePath(fileName())), m_lock(m_path)
{
    // Age never makes the lock stale: a run may last for weeks. QLockFile
    // still takes over the lock of a process that no longer exists.
    m_lock.setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

bool InstanceLock::tryLock()
{
    if (m_lock.isLocked())
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    return m_lock.tryLock(0);
}

qint64 InstanceLock::holder() const
{
    qint64 pid = 0;
    QString host, app;
    if (!m_lock.getLockInfo(&pid, &host, &app))
        return 0;
    return pid;
}
