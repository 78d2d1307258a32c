/*
 * Serialises, hashes and formats a preset for display. toJson always writes every field, and
 * writes correctionName only when it is set. fromJson requires id, name, width and height. For the
 * rest it falls back on the values of a default-constructed Preset, replaces the tier and package
 * lists only when their keys hold a value, and keeps the neutral correction unless "initial" is an
 * object. qHash folds the fields in the same order in several steps through the RecordHash
 * helpers.
 */
#include "model/Preset.h"

#include "model/Json.h"
#include "model/Media.h"
#include "model/RecordHash.h"
#include "model/TextHelpers.h"

#include <QStringList>

namespace {

// A missing key and an explicit JSON null both count as absent.
bool has(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return !v.isUndefined() && !v.isNull();
}

} // namespace

QString Preset::sizeText() const
{
    return fmtMM(width) + QStringLiteral(" × ") + fmtMM(height) + QStringLiteral(" mm");
}

QString Preset::borderText() const
{
    return QStringList{fmtMM(left), fmtMM(top), fmtMM(right), fmtMM(bottom)}.join(QStringLiteral("; "));
}

QString Preset::qualityText() const
{
    // Any quality below 2 is "Standart", including 0 and negatives. 2 and above are "Yüksek".
    return quality < 2 ? QStringLiteral("Standart") : QStringLiteral("Yüksek");
}

QString Preset::mediaText() const
{
    // A media text that no Media case knows is shown exactly as stored, not hidden.
    const auto known = Media::fromRawValue(media);
    return known ? known->title() : media;
}

QJsonObject Preset::toJson() const
{
    QJsonObject o{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), name},
        {QStringLiteral("width"), Json::number(width)},
        {QStringLiteral("height"), Json::number(height)},
        {QStringLiteral("left"), Json::number(left)},
        {QStringLiteral("top"), Json::number(top)},
        {QStringLiteral("right"), Json::number(right)},
        {QStringLiteral("bottom"), Json::number(bottom)},
        {QStringLiteral("quality"), quality},
        {QStringLiteral("media"), media},
        {QStringLiteral("sharpness"), Json::number(sharpness)},
        {QStringLiteral("favorite"), favorite},
        {QStringLiteral("isDefault"), isDefault},
        {QStringLiteral("price"), Json::number(price)},
        {QStringLiteral("cost"), Json::number(cost)},
        {QStringLiteral("secondsPerPrint"), secondsPerPrint},
        {QStringLiteral("autoRotate"), autoRotate},
        {QStringLiteral("layout"), layout},
        {QStringLiteral("autoCorrect"), autoCorrect},
        {QStringLiteral("autoStrength"), Json::number(autoStrength)},
        {QStringLiteral("photosPerSheet"), photosPerSheet},
        {QStringLiteral("tiers"), Json::array(tiers, [](const PriceTier& t) { return t.toJson(); })},
        {QStringLiteral("packages"), Json::array(packages, [](const PackagePrice& p) { return p.toJson(); })},
        {QStringLiteral("template"), isTemplate},
        {QStringLiteral("initial"), initial.toJson()},
    };
    // An unset correctionName leaves the key out. On read, optString turns its absence back into
    // nullopt.
    if (correctionName)
        o.insert(QStringLiteral("correctionName"), *correctionName);
    return o;
}

Preset Preset::fromJson(const QJsonObject& o)
{
    Preset p;
    p.id = Json::integer(o, "id");
    p.name = Json::string(o, "name");
    p.width = Json::number(o, "width");
    p.height = Json::number(o, "height");

    // The fallbacks are taken from a default-constructed Preset, so they always match the initial
    // values in the struct's declaration.
    const Preset n; // initial values
    p.left = Json::numberOr(o, "left", n.left);
    p.top = Json::numberOr(o, "top", n.top);
    p.right = Json::numberOr(o, "right", n.right);
    p.bottom = Json::numberOr(o, "bottom", n.bottom);
    // quality is not clamped, so a stored 0 or 5 comes back as it is.
    p.quality = Json::integerOr(o, "quality", n.quality);
    p.media = Json::stringOr(o, "media", n.media);
    p.sharpness = Json::numberOr(o, "sharpness", n.sharpness);
    p.favorite = Json::booleanOr(o, "favorite", n.favorite);
    p.isDefault = Json::booleanOr(o, "isDefault", n.isDefault);
    p.price = Json::numberOr(o, "price", n.price);
    p.cost = Json::numberOr(o, "cost", n.cost);
    p.secondsPerPrint = Json::integerOr(o, "secondsPerPrint", n.secondsPerPrint);
    p.autoRotate = Json::booleanOr(o, "autoRotate", n.autoRotate);
    p.layout = Json::stringOr(o, "layout", n.layout);
    p.autoCorrect = Json::booleanOr(o, "autoCorrect", n.autoCorrect);
    p.autoStrength = Json::numberOr(o, "autoStrength", n.autoStrength);
    // The one invariant kept on read: a sheet holds at least one picture.
    p.photosPerSheet = std::max<qint64>(1, Json::integerOr(o, "photosPerSheet", n.photosPerSheet));
    // When the key is absent or null the list stays empty. When it is present, every row must
    // read, through PriceTier::fromJson.
    if (has(o, "tiers"))
        p.tiers = Json::list(Json::array(o, "tiers"), PriceTier::fromJson);
    // The same rule applies to packages: an absent or null key leaves no packages.
    if (has(o, "packages"))
        p.packages = Json::list(Json::array(o, "packages"), PackagePrice::fromJson);
    p.correctionName = Json::optString(o, "correctionName");
    p.isTemplate = Json::booleanOr(o, "template", n.isTemplate);

    // A damaged starting correction never costs the preset.
    const QJsonValue initial = o.value(QLatin1String("initial"));
    // A string, number or array under "initial" is ignored, not read, and the default Adjustments
    // stays.
    if (initial.isObject())
        p.initial = Adjustments::fromJson(initial.toObject());
    return p;
}

size_t qHash(const Preset& p, size_t seed)
{
    // The fields are hashed in declaration order across several calls, each feeding its seed to
    // the next.
    seed = qHashMulti(seed, p.id, p.name, p.width, p.height, p.left, p.top, p.right, p.bottom,
                      p.quality, p.media, p.sharpness, p.favorite, p.isDefault);
    seed = qHashMulti(seed, p.price, p.cost, p.secondsPerPrint, p.autoRotate, p.layout,
                      p.autoCorrect, p.autoStrength, p.photosPerSheet);
    // hashList mixes in the length first, so tiers [] followed by packages [x] hash differently
    // from tiers [x] followed by packages [].
    seed = hashList(p.tiers, seed);
    seed = hashList(p.packages, seed);
    // hashOptional hashes presence before the value, so an unset name differs from any string.
    seed = hashOptional(p.correctionName, seed);
    return qHashMulti(seed, p.isTemplate, p.initial);
}
