/*
 * Helpers and conversions of Adjustments. toJson writes every field under its JSON key, doubles
 * through Json::number; fromJson reads each key separately against a default-built Adjustments;
 * qHash mixes the same fields, so values equal under the defaulted operator== hash alike.
 */
#include "model/Adjustments.h"

#include "model/Json.h"

#include <QHash>

bool Adjustments::isNeutralColor() const
{
    // Sharpness, noise, smoothSkin, level, mode and all framing fields do not count. Comparisons
    // are exact, so a brightness of 0.001 already makes the photo non-neutral.
    return y == 0 && m == 0 && c == 0 && d == 0 && brightness == 0.0 && contrast == 0.0
        && saturation == 0.0 && !blackWhite && !sepia && !isAuto;
}

int Adjustments::tone() const
{
    // Sepia is tested first, so with both flags set the tone is 2.
    if (sepia)
        return 2;
    return blackWhite ? 1 : 0;
}

void Adjustments::setTone(int value)
{
    // setTone(1) sets only blackWhite, setTone(2) only sepia, and setTone(5) clears both.
    blackWhite = value == 1;
    sepia = value == 2;
}

CorrectionMode Adjustments::correctionMode() const
{
    // The stored text is left untouched: a mode of "xyz" reads as standard here but is written
    // back as "xyz" by toJson.
    return CorrectionMode::fromRawValue(mode).value_or(CorrectionMode::standard);
}

QJsonObject Adjustments::toJson() const
{
    // The keys "auto" and "template" differ from the member names isAuto and isTemplate; fromJson
    // reads the same keys.
    return QJsonObject{
        {QStringLiteral("y"), y},
        {QStringLiteral("m"), m},
        {QStringLiteral("c"), c},
        {QStringLiteral("d"), d},
        {QStringLiteral("brightness"), Json::number(brightness)},
        {QStringLiteral("contrast"), Json::number(contrast)},
        {QStringLiteral("saturation"), Json::number(saturation)},
        {QStringLiteral("sharpness"), Json::number(sharpness)},
        {QStringLiteral("blackWhite"), blackWhite},
        {QStringLiteral("sepia"), sepia},
        {QStringLiteral("auto"), isAuto},
        {QStringLiteral("autoStrength"), Json::number(autoStrength)},
        {QStringLiteral("rotation"), rotation},
        {QStringLiteral("zoom"), Json::number(zoom)},
        {QStringLiteral("offsetX"), Json::number(offsetX)},
        {QStringLiteral("offsetY"), Json::number(offsetY)},
        {QStringLiteral("fit"), fit},
        {QStringLiteral("template"), isTemplate},
        {QStringLiteral("mode"), mode},
        {QStringLiteral("level"), level},
        {QStringLiteral("noise"), Json::number(noise)},
        {QStringLiteral("smoothSkin"), Json::number(smoothSkin)},
        {QStringLiteral("straighten"), Json::number(straighten)},
    };
}

Adjustments Adjustments::fromJson(const QJsonObject& o)
{
    // Every key on its own: a value of the wrong type keeps the initial value.
    const Adjustments n;
    // Missing or mistyped keys fall back to the header's defaults, e.g. autoStrength 0.7, zoom 1.0
    // and mode "standard", not to zero.
    Adjustments a;
    a.y = Json::lenientInteger(o, "y", n.y);
    a.m = Json::lenientInteger(o, "m", n.m);
    a.c = Json::lenientInteger(o, "c", n.c);
    a.d = Json::lenientInteger(o, "d", n.d);
    a.brightness = Json::lenientNumber(o, "brightness", n.brightness);
    a.contrast = Json::lenientNumber(o, "contrast", n.contrast);
    a.saturation = Json::lenientNumber(o, "saturation", n.saturation);
    a.sharpness = Json::lenientNumber(o, "sharpness", n.sharpness);
    a.blackWhite = Json::lenientBoolean(o, "blackWhite", n.blackWhite);
    a.sepia = Json::lenientBoolean(o, "sepia", n.sepia);
    a.isAuto = Json::lenientBoolean(o, "auto", n.isAuto);
    a.autoStrength = Json::lenientNumber(o, "autoStrength", n.autoStrength);
    a.rotation = Json::lenientInteger(o, "rotation", n.rotation);
    a.zoom = Json::lenientNumber(o, "zoom", n.zoom);
    a.offsetX = Json::lenientNumber(o, "offsetX", n.offsetX);
    a.offsetY = Json::lenientNumber(o, "offsetY", n.offsetY);
    a.fit = Json::lenientBoolean(o, "fit", n.fit);
    a.isTemplate = Json::lenientBoolean(o, "template", n.isTemplate);
    a.mode = Json::lenientString(o, "mode", n.mode);
    a.level = Json::lenientInteger(o, "level", n.level);
    a.noise = Json::lenientNumber(o, "noise", n.noise);
    a.smoothSkin = Json::lenientNumber(o, "smoothSkin", n.smoothSkin);
    a.straighten = Json::lenientNumber(o, "straighten", n.straighten);
    return a;
}

Adjustments Adjustments::fromJson(const QJsonValue& v)
{
    // A value that is no object throws JsonError, with "adjustments" naming the record.
    return fromJson(Json::asObject(v, "adjustments"));
}

size_t qHash(const Adjustments& a, size_t seed)
{
    // The fields are split over two qHashMulti calls, the first result seeding the second;
    // together they cover all 23 fields, so a field added to the struct must be added here too.
    seed = qHashMulti(seed, a.y, a.m, a.c, a.d, a.brightness, a.contrast, a.saturation,
                      a.sharpness, a.blackWhite, a.sepia, a.isAuto, a.autoStrength);
    return qHashMulti(seed, a.rotation, a.zoom, a.offsetX, a.offsetY, a.fit, a.isTemplate,
                      a.mode, a.level, a.noise, a.smoothSkin, a.straighten);
}
