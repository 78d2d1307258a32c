/*
 * Converts an InkLevel to and from JSON and hashes it. fromJson requires name, level and color, so
 * an absent level throws instead of reading as -1.
 */
#include "model/InkLevel.h"

#include "model/Json.h"

#include <QHash>

QJsonObject InkLevel::toJson() const
{
    return QJsonObject{
        {QStringLiteral("name"), name},
        {QStringLiteral("level"), level},
        {QStringLiteral("color"), color},
    };
}

InkLevel InkLevel::fromJson(const QJsonObject& o)
{
    return InkLevel{Json::string(o, "name"), Json::integer(o, "level"), Json::string(o, "color")};
}

size_t qHash(const InkLevel& i, size_t seed)
{
    return qHashMulti(seed, i.name, i.level, i.color);
}
