/*
 * Helpers for the application state that touch none of its members. A damaged file is renamed
 * aside under a time-stamped name, the bundled presets are read from a resource, and Backup::make
 * is wrapped as a callable. Failures come back as return values, not exceptions.
 */
#include "app/AppStateWork.h"

#include "model/AppError.h"
#include "model/Json.h"
#include "store/Backup.h"
#include "store/Storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace AppStateWork {

bool moveAside(const QString& folder, const QString& name, const QDateTime& now)
{
    const QDir dir(folder);
    const QString base = name + QStringLiteral(".bozuk-") + now.toString(QStringLiteral("yyyy-MM-dd_HHmmss"));
    // The bare stamp is tried first, then "-2" up to "-99". After 99 taken names the result is
    // false; otherwise it is the rename's own result.
    for (int n = 1; n < 100; ++n) {
        const QString target = n == 1 ? base : base + QLatin1Char('-') + QString::number(n);
        if (QFileInfo::exists(dir.filePath(target)))
            continue;
        return QFile::rename(dir.filePath(name), dir.filePath(target));
    }
    return false;
}

std::optional<QList<Preset>> bundledPresets(const QString& resource)
{
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    try {
        return StorageCoding::decode<QList<Preset>>(Json::parse(file.readAll()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::function<QString(const Storage&, const QString&, const QString&)> systemBackup()
{
    return [](const Storage& storage, const QString& folder, const QString& version) {
        return Backup::make(storage, folder, version);
    };
}

} // namespace AppStateWork
