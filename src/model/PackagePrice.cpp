/*
 * Converts one package tariff row to and from JSON and hashes it. The id is written to neither
 * side, so a row read back gets a fresh id and differs from its source under == and qHash.
 */
#include "model/PackagePrice.h"

#include "model/Json.h"

#include <QHash>

QJsonObject PackagePrice::toJson() const
{
    // total goes through Json::number, while photos goes into the object as a plain integer value.
    return QJsonObject{
        {QStringLiteral("photos"), photos},
        {QStringLiteral("total"), Json::number(total)},
    };
}

PackagePrice PackagePrice::fromJson(const QJsonObject& o)
{
    PackagePrice p;
    p.photos = Json::integer(o, "photos");
    p.total = Json::number(o, "total");
    return p;
}

size_t qHash(const PackagePrice& p, size_t seed)
{
    return qHashMulti(seed, p.id, p.photos, p.total);
}
