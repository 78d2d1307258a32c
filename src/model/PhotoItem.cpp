/*
 * Serialises and hashes one photo of an order. Unlike the tariff rows, the id is written as text
 * and read back, so a photo keeps its identity across a save and load. The nested adjustments go
 * through Adjustments' own toJson and fromJson.
 */
#include "model/PhotoItem.h"

#include "model/Json.h"

#include <QHash>

QJsonObject PhotoItem::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), Json::uuidText(id)},
        {QStringLiteral("asset"), asset},
        {QStringLiteral("originalName"), originalName},
        {QStringLiteral("copies"), copies},
        {QStringLiteral("pixelWidth"), pixelWidth},
        {QStringLiteral("pixelHeight"), pixelHeight},
        {QStringLiteral("adjustments"), adjustments.toJson()},
    };
}

PhotoItem PhotoItem::fromJson(const QJsonObject& o)
{
    PhotoItem p;
    p.id = Json::uuid(o, "id");
    p.asset = Json::string(o, "asset");
    p.originalName = Json::string(o, "originalName");
    // copies is read as stored, with no lower bound applied here.
    p.copies = Json::integer(o, "copies");
    p.pixelWidth = Json::integer(o, "pixelWidth");
    p.pixelHeight = Json::integer(o, "pixelHeight");
    // The nested object is fetched with Json::object and handed to Adjustments::fromJson.
    p.adjustments = Adjustments::fromJson(Json::object(o, "adjustments"));
    return p;
}

size_t qHash(const PhotoItem& p, size_t seed)
{
    // The id is part of the hash, so two photos with the same file and settings still hash
    // differently.
    return qHashMulti(seed, p.id, p.asset, p.originalName, p.copies, p.pixelWidth, p.pixelHeight,
                      p.adjustments);
}
