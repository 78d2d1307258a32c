/*
 * Keeps the marker as one small JSON file in a folder. write replaces it whole, read gives none on
 * any failure, and remove deletes it only for its own order.
 */
#include "app/SubmitMarker.h"

#include "model/Json.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

QString SubmitMarker::fileName() { return QStringLiteral("gonderiliyor.json"); }

bool SubmitMarker::write(const QString& folder) const
{
    if (!QDir().mkpath(folder))
        return false;
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("title"), title);
    o.insert(QStringLiteral("queue"), queue);
    // QSaveFile writes to a temporary file and renames it on commit, so a crash leaves the old
    // marker or the new one, never half of one.
    QSaveFile file(QDir(folder).filePath(fileName()));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(Json::pretty(o));
    return file.commit();
}

std::optional<SubmitMarker> SubmitMarker::read(const QString& folder)
{
    QFile file(QDir(folder).filePath(fileName()));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    try {
        const QJsonObject o = Json::parseObject(file.readAll());
        // A missing or non-string key throws and is treated like an unreadable file.
        return SubmitMarker{Json::string(o, "id"), Json::string(o, "title"), Json::string(o, "queue")};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

void SubmitMarker::remove(const QString& folder, const QString& id)
{
    const std::optional<SubmitMarker> marker = read(folder);
    // An unreadable marker is removed too; one naming another order stays.
    if (!marker || marker->id == id)
        QFile::remove(QDir(folder).filePath(fileName()));
}
