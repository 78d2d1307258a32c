#pragma once

#include <QLockFile>
#include <QString>

// One running program per archive: a lock file in the archive root, held for
// the whole run. Take it before the archive is opened; a start that cannot
// take it must leave the archive alone (and hand its files to the running
// program). The lock of a program that died is taken over.
class InstanceLock {
public:
    explicit InstanceLock(const QString& archiveRoot);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // True when this run now holds the lock (or held it already); false when
    // another running program holds it or the file cannot be made.
    bool tryLock();
    bool isLocked() const { return m_lock.isLocked(); }
    // The process id of the program that holds the lock, when it can be read.
    qint64 holder() const;

    const QString& path() const { return m_path; }
    static QString fileName(); // ".kirimat.lock"

private:
    QString m_path;
    QLockFile m_lock;
};
