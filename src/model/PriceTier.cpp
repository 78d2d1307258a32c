/*
 * Converts one bulk-price row to and from JSON and hashes it. The id is never written, so a row
 * read back gets a fresh id and compares unequal to its source.
 */
#include "model/PriceTier.h"

#include "model/Json.h"

#include <QHash>

QJsonObject PriceTier::toJson() const
{
    return QJsonObject{
        {QStringLiteral("minQty"), minQty},
        {QStringLiteral("unitPrice"), Json::number(unitPrice)},
    };
}

PriceTier PriceTier::fromJson(const QJsonObject& o)
{
    PriceTier t;
    t.minQty = Json::integer(o, "minQty");
    t.unitPrice = Json::number(o, "unitPrice");
    return t;
}

size_t qHash(const PriceTier& t, size_t seed)
{
    // The id is included, so two rows with the same minQty and unitPrice hash differently.
    return qHashMulti(seed, t.id, t.minQty, t.unitPrice);
}
