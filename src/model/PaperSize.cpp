/*
 * Formats, serialises and hashes one paper size. sizeText builds the label shown to the user from
 * the millimetre fields. toJson writes every field under its own name, and fromJson reads each one
 * back through the Json helpers, so a round trip keeps all ten fields. qHash covers the same
 * fields that the defaulted == compares.
 */
#include "model/PaperSize.h"

#include "model/Json.h"
#include "model/TextHelpers.h"

#include <QHash>

QString PaperSize::sizeText() const
{
    // With width 102 and height 152 this gives "102 × 152 mm". Through fmtMM a fractional side
    // such as 101.6 shows as "101,6".
    QString text = fmtMM(width) + QStringLiteral(" × ") + fmtMM(height) + QStringLiteral(" mm");
    // The borderless mark is appended after the unit, for example "102 × 152 mm · kenarsız".
    if (borderless)
        text += QStringLiteral(" · kenarsız");
    return text;
}

QJsonObject PaperSize::toJson() const
{
    return QJsonObject{
        {QStringLiteral("name"), name},
        {QStringLiteral("label"), label},
        {QStringLiteral("width"), Json::number(width)},
        {QStringLiteral("height"), Json::number(height)},
        {QStringLiteral("marginL"), Json::number(marginL)},
        {QStringLiteral("marginT"), Json::number(marginT)},
        {QStringLiteral("marginR"), Json::number(marginR)},
        {QStringLiteral("marginB"), Json::number(marginB)},
        {QStringLiteral("borderless"), borderless},
        {QStringLiteral("custom"), custom},
    };
}

PaperSize PaperSize::fromJson(const QJsonObject& o)
{
    PaperSize p;
    p.name = Json::string(o, "name");
    p.label = Json::string(o, "label");
    p.width = Json::number(o, "width");
    p.height = Json::number(o, "height");
    p.marginL = Json::number(o, "marginL");
    p.marginT = Json::number(o, "marginT");
    p.marginR = Json::number(o, "marginR");
    p.marginB = Json::number(o, "marginB");
    // Both flags are read back, so a user-added size stays marked as custom after a reload.
    p.borderless = Json::boolean(o, "borderless");
    p.custom = Json::boolean(o, "custom");
    return p;
}

size_t qHash(const PaperSize& p, size_t seed)
{
    // Every field that == compares is mixed in, so sizes that compare equal also hash alike.
    return qHashMulti(seed, p.name, p.label, p.width, p.height, p.marginL, p.marginT,
                      p.marginR, p.marginB, p.borderless, p.custom);
}
