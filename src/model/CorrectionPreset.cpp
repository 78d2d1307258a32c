/*
 * Converts a CorrectionPreset to and from its JSON object and hashes it. fromJson reads every key
 * strictly, so a missing or mistyped key throws JsonError instead of keeping the field's default.
 */
#include "model/CorrectionPreset.h"

#include "model/Json.h"

#include <QHash>

QJsonObject CorrectionPreset::toJson() const
{
    return QJsonObject{
        {QStringLiteral("id"), Json::uuidText(id)},
        {QStringLiteral("name"), name},
        {QStringLiteral("favorite"), favorite},
        {QStringLiteral("adjustments"), adjustments.toJson()},
    };
}

CorrectionPreset CorrectionPreset::fromJson(const QJsonObject& o)
{
    CorrectionPreset p;
    p.id = Json::uuid(o, "id");
    p.name = Json::string(o, "name");
    p.favorite = Json::boolean(o, "favorite");
    p.adjustments = Adjustments::fromJson(Json::object(o, "adjustments"));
    return p;
}

size_t qHash(const CorrectionPreset& p, size_t seed)
{
    // Hashes the same four members that the defaulted operator== compares, so equal presets hash
    // equally.
    return qHashMulti(seed, p.id, p.name, p.favorite, p.adjustments);
}
