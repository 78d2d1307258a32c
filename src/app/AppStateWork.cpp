#include "app/AppStateWork.h"

#include "model/AppError.h"
#include "model/Json.h"
#include "store/Backup.h"
#include "store/Storage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextBoundaryFinder>

namespace AppStateWork {

bool moveAside(const QString& folder, const QString& name, const QDateTime& now)
{
    const QDir dir(folder);
    const QString base = name + QStringLiteral(".bozuk-") + now.toString(QStringLiteral("yyyy-MM-dd_HHmmss"));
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

QString cutName(const QString& name, int maxChars, int maxBytes)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    qsizetype end = 0;
    int chars = 0;
    qsizetype bytes = 0;
    while (chars < maxChars) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        const qsizetype size = name.mid(end, next - end).toUtf8().size();
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        end = next;
        ++chars;
    }
    return name.left(end);
}

} // namespace AppStateWork
