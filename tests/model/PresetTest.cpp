/*
 * Tests Preset, a print size with margins, quality, media, pricing rows and an initial correction,
 * together with Media, PriceTier, PackagePrice and the fixed list of roll widths. Only id, name,
 * width and height are required, and every other key is tolerant: it takes its initial value when
 * absent or null but fails the preset when mistyped. The initial correction is the exception,
 * since damage there resets it to default Adjustments instead of failing. Tier and package rows
 * get fresh identities on each read, so round-trip comparisons copy ids back with withRowIdsOf.
 */
#include "model/Json.h"
#include "model/Media.h"
#include "model/Preset.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

QJsonObject obj(const char* json) { return Json::parseObject(QByteArray(json)); }

// Holds only the four required keys, so each other field reads as its initial value.
QJsonObject minimal() { return obj(R"({"id": 7, "name": "10×15 Parlak", "width": 102, "height": 152})"); }

// Every field away from its initial value, names outside ASCII.
Preset everythingSet()
{
    Preset p{12, QStringLiteral("Vesikalık İğşçöü 50×60"), 50.5, 60};
    p.left = 2.5; p.top = 0; p.right = -3; p.bottom = 1.25;
    p.quality = 2; p.media = QStringLiteral("Luster"); p.sharpness = 1.5;
    p.favorite = true; p.isDefault = true; p.price = 12.75; p.cost = 3.2;
    p.secondsPerPrint = 45; p.autoRotate = false; p.layout = QStringLiteral("Fit");
    p.autoCorrect = true; p.autoStrength = 0.4; p.photosPerSheet = 4;
    // Two tiers and one package make the tariff arrays non-empty, so their row form is written and
    // checked.
    p.tiers = {PriceTier{.minQty = 10, .unitPrice = 9.5}, PriceTier{.minQty = 50, .unitPrice = 7.25}};
    p.packages = {PackagePrice{.photos = 4, .total = 30}};
    p.correctionName = QStringLiteral("Portre – yumuşak ışık");
    p.isTemplate = true;
    p.initial.m = 2;
    p.initial.mode = QStringLiteral("portrait");
    return p;
}

// The identities of tiers and packages are not coded.
Preset withRowIdsOf(Preset p, const Preset& from)
{
    // Copies ids position by position over the shorter of the two lists and leaves any extra rows
    // as they are.
    for (int i = 0; i < p.tiers.size() && i < from.tiers.size(); ++i)
        p.tiers[i].id = from.tiers[i].id;
    for (int i = 0; i < p.packages.size() && i < from.packages.size(); ++i)
        p.packages[i].id = from.packages[i].id;
    return p;
}

TEST(Preset, FourKeysGiveTheInitialValues)
{
    const Preset p = Preset::fromJson(minimal());
    EXPECT_EQ(p, (Preset{7, QStringLiteral("10×15 Parlak"), 102, 152}));
    // The initial margins are -1, not 0.
    EXPECT_EQ(p.left, -1);
    EXPECT_EQ(p.bottom, -1);
    EXPECT_EQ(p.quality, 1);
    EXPECT_EQ(p.media, QStringLiteral("Glossy"));
    EXPECT_EQ(p.secondsPerPrint, 60);
    EXPECT_TRUE(p.autoRotate);
    EXPECT_EQ(p.layout, QStringLiteral("Crop"));
    EXPECT_EQ(p.autoStrength, 0.7);
    EXPECT_EQ(p.photosPerSheet, 1);
    EXPECT_TRUE(p.tiers.isEmpty());
    EXPECT_TRUE(p.packages.isEmpty());
    // correctionName starts as an empty optional, which differs from a set empty string.
    EXPECT_FALSE(p.correctionName);
    EXPECT_FALSE(p.isTemplate);
    EXPECT_EQ(p.initial, Adjustments{});
}

TEST(Preset, RoundTrip)
{
    const Preset plain{3, QStringLiteral("Çerçeveli 13×18"), 127, 178};
    EXPECT_EQ(Preset::fromJson(Json::parseObject(Json::pretty(plain.toJson()))), plain);

    const Preset full = everythingSet();
    const Preset read = Preset::fromJson(Json::parseObject(Json::compact(full.toJson())));
    // Rows read from JSON get new ids, so equality fails until the original ids are copied back.
    // The JSON forms match directly because row ids are never written.
    EXPECT_NE(read, full); // tier and package rows got new identities
    EXPECT_NE(read.tiers[0].id, full.tiers[0].id);
    EXPECT_EQ(withRowIdsOf(read, full), full);
    EXPECT_EQ(qHash(withRowIdsOf(read, full)), qHash(full));
    EXPECT_EQ(read.toJson(), full.toJson());
}

TEST(Preset, WrittenKeys)
{
    const QJsonObject o = everythingSet().toJson();
    // A fully set preset writes 26 keys and a plain one 25, because an unset correctionName is
    // left out; the initial correction is written as an object of 23 keys.
    EXPECT_EQ(o.size(), 26);
    EXPECT_EQ(o["template"], QJsonValue(true));
    EXPECT_EQ(o["tiers"].toArray()[1].toObject(), (QJsonObject{{"minQty", 50}, {"unitPrice", 7.25}}));
    EXPECT_EQ(o["packages"].toArray()[0].toObject(), (QJsonObject{{"photos", 4}, {"total", 30}}));
    EXPECT_EQ(o["initial"].toObject().size(), 23);

    Preset p{1, QStringLiteral("A"), 1, 1};
    EXPECT_FALSE(p.toJson().contains("correctionName"));
    EXPECT_EQ(p.toJson().size(), 25);
    // A set but empty correctionName differs from none: it is written as an empty string and read
    // back as a set empty value.
    p.correctionName = QString();
    EXPECT_EQ(p.toJson()["correctionName"], QJsonValue(QString()));
    EXPECT_EQ(Preset::fromJson(p.toJson()).correctionName, QString());
}

TEST(Preset, RequiredKeys)
{
    EXPECT_THROW(Preset::fromJson(QJsonObject{}), JsonError);
    // A quoted number, a fraction, a huge number and a boolean. width and height accept 7.5 and
    // 1e300 as doubles and name accepts "7", so only the pairs that do not fit must fail, and id
    // refuses all four.
    const QJsonValue mistyped[] = {QStringLiteral("7"), 7.5, 1e300, true};
    for (const char* key : {"id", "name", "width", "height"}) {
        QJsonObject o = minimal();
        o.remove(key);
        EXPECT_THROW(Preset::fromJson(o), JsonError) << key;
        o[key] = QJsonValue::Null;
        EXPECT_THROW(Preset::fromJson(o), JsonError) << key;
        for (const QJsonValue& v : mistyped) {
            o[key] = v;
            const bool number = QByteArray(key) == "width" || QByteArray(key) == "height";
            const bool fits = (number && v.isDouble()) || (QByteArray(key) == "name" && v.isString());
            if (!fits) {
                EXPECT_THROW(Preset::fromJson(o), JsonError) << key;
            }
        }
    }
    QJsonObject name = minimal();
    name["name"] = 5;
    EXPECT_THROW(Preset::fromJson(name), JsonError);
}

// Tolerant reading: a missing or null key takes its initial value and leaves
// the others as read; a key of the wrong type fails the preset.
TEST(Preset, OptionalKeys)
{
    const QJsonObject full = everythingSet().toJson();
    // The same preset with only its required fields, which gives the written initial value of each
    // optional key.
    const QJsonObject initial = Preset{12, everythingSet().name, 50.5, 60}.toJson();
    const QStringList required{"id", "name", "width", "height"};
    for (const QString& key : full.keys()) {
        if (required.contains(key))
            continue;
        for (bool remove : {true, false}) {
            QJsonObject o = full;
            if (remove)
                o.remove(key);
            else
                o[key] = QJsonValue::Null;
            const QJsonObject read = Preset::fromJson(o).toJson();
            // Only the removed or nulled key changes to its initial value, and each other key must
            // read back as in full.
            for (const QString& k : full.keys())
                EXPECT_EQ(read.value(k), k == key ? initial.value(k) : full.value(k))
                    << qPrintable(key) << (remove ? " missing" : " null");
        }
        // initial tolerates damage and is tested separately, so it skips the wrong-type checks.
        if (key == "initial")
            continue;
        const QJsonValue good = full[key];
        // Each key gets an object. String keys also get a number and a boolean, and other keys a
        // string. Booleans refuse 1 and 0, numbers refuse true and an array, the integer keys
        // refuse fractions and values beyond qint64, and arrays refuse non-object rows.
        QList<QJsonValue> wrong{QJsonObject{}};
        if (good.isString())
            wrong << 1 << false;
        else
            wrong << QStringLiteral("1");
        if (good.isBool())
            wrong << 1 << 0;
        if (good.isDouble())
            wrong << true << QJsonArray{};
        if (QStringList{"quality", "secondsPerPrint", "photosPerSheet"}.contains(key))
            wrong << 1.5 << 2.25 << 1e300 << -1e300;
        if (good.isArray())
            wrong << QJsonArray{5} << QJsonArray{QJsonObject{}};
        for (const QJsonValue& v : wrong) {
            QJsonObject o = full;
            o[key] = v;
            EXPECT_THROW(Preset::fromJson(o), JsonError)
                << qPrintable(key) << " = " << Json::compact(QJsonArray{v}).constData();
        }
    }
    QJsonObject extra = full;
    // Unknown keys and case variants such as Name are ignored, so the written form equals full.
    extra["unknownKey"] = QJsonArray{1};
    extra["Name"] = 5;
    EXPECT_EQ(Preset::fromJson(extra).toJson(), full);
}

TEST(Preset, IncompleteTariffRowFailsThePreset)
{
    // A tier needs both minQty and unitPrice, with minQty a whole number. A package needs both
    // photos and total, and a non-object row fails the list. An extra id key in a row is ignored.
    for (const char* tiers : {R"([{"minQty": 10}])", R"([{"unitPrice": 5}])",
                              R"([{"minQty": 10, "unitPrice": "5"}])", R"([{"minQty": 10.5, "unitPrice": 5}])",
                              R"([{"minQty": null, "unitPrice": 5}])"}) {
        QJsonObject o = minimal();
        o["tiers"] = Json::parse(tiers);
        EXPECT_THROW(Preset::fromJson(o), JsonError) << tiers;
    }
    for (const char* packages : {R"([{"photos": 4}])", R"([{"total": 20}])", R"([{"photos": 4, "total": 20}, 3])"}) {
        QJsonObject o = minimal();
        o["packages"] = Json::parse(packages);
        EXPECT_THROW(Preset::fromJson(o), JsonError) << packages;
    }
    QJsonObject o = minimal();
    o["tiers"] = Json::parse(R"([{"minQty": 10, "unitPrice": 5, "id": "x"}])");
    EXPECT_EQ(Preset::fromJson(o).tiers.size(), 1);
}

TEST(Preset, PhotosPerSheetIsAtLeastOne)
{
    // Values below 1, and null, read as 1, while larger values are kept.
    const std::pair<QJsonValue, qint64> cases[] = {{0, 1}, {-3, 1}, {1, 1}, {4, 4}, {QJsonValue::Null, 1}};
    for (const auto& [value, expected] : cases) {
        QJsonObject o = minimal();
        o["photosPerSheet"] = value;
        EXPECT_EQ(Preset::fromJson(o).photosPerSheet, expected) << value.toInteger();
    }
}

TEST(Preset, AutoRotate)
{
    QJsonObject o = minimal();
    EXPECT_TRUE(Preset::fromJson(o).autoRotate);
    o["autoRotate"] = false;
    EXPECT_FALSE(Preset::fromJson(o).autoRotate);
}

TEST(Preset, DamagedInitialCorrectionNeverFailsThePreset)
{
    // None of these is an object: scalars, an empty array and an array wrapping an object. In each
    // case initial falls back to default Adjustments while the rest of the preset still reads.
    const char* cases[] = {"5", R"("x")", "[]", "true", R"([{"y": 3}])"};
    for (const char* initial : cases) {
        QJsonObject o = everythingSet().toJson();
        // Each case text is parsed inside an array and its first element taken, so bare scalar
        // texts become values as well.
        o["initial"] = Json::parse(QByteArray("[") + initial + "]").toArray()[0];
        const Preset p = Preset::fromJson(o);
        EXPECT_EQ(p.initial, Adjustments{}) << initial;
        EXPECT_EQ(p.name, everythingSet().name) << initial;
    }
    QJsonObject o = minimal();
    // Inside an object, adjustments are read key by key: y keeps 3 while the mistyped zoom falls
    // back to 1.0.
    o["initial"] = obj(R"({"y": 3, "zoom": "x"})");
    EXPECT_EQ(Preset::fromJson(o).initial.y, 3);
    EXPECT_EQ(Preset::fromJson(o).initial.zoom, 1.0);
}

TEST(Preset, NothingIsRangeChecked)
{
    // No value is range-checked or normalised. Negative ids and sizes, an empty name, a large
    // margin, negative quality and price, and lower-case media and layout names all read back as
    // given.
    const Preset p = Preset::fromJson(obj(R"({"id": -4, "name": "", "width": -10, "height": 0,
        "left": 400, "quality": -7, "media": "glossy", "layout": "fit", "price": -3})"));
    EXPECT_EQ(p.id, -4);
    EXPECT_EQ(p.width, -10);
    EXPECT_EQ(p.left, 400);
    EXPECT_EQ(p.quality, -7);
    EXPECT_EQ(p.media, QStringLiteral("glossy"));
    EXPECT_EQ(p.layout, QStringLiteral("fit"));
    EXPECT_EQ(p.price, -3);
}

TEST(Preset, SizeText)
{
    struct Case { double w, h; const char* text; };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // sizeText uses a decimal comma, drops a zero fraction, and shows a dash for a non-finite
    // length.
    for (const Case c : {Case{102, 152, "102 × 152 mm"}, Case{89.5, 127, "89,5 × 127 mm"},
                         Case{101.6, 152.4, "101,6 × 152,4 mm"}, Case{nan, 10, "— × 10 mm"}}) {
        Preset p{1, QStringLiteral("x"), c.w, c.h};
        EXPECT_EQ(p.sizeText(), QString::fromUtf8(c.text));
    }
}

TEST(Preset, BorderText)
{
    Preset p{1, QStringLiteral("x"), 102, 152};
    // Border text lists left, top, right and bottom separated by semicolons, and the initial
    // margins show as -1.
    EXPECT_EQ(p.borderText(), QStringLiteral("-1; -1; -1; -1"));
    p.left = 2.5;
    p.top = 0;
    p.right = std::numeric_limits<double>::infinity();
    p.bottom = -0.25;
    // An infinite margin shows as a dash, and -0.25 shows as -0,2, so one decimal place is kept.
    EXPECT_EQ(p.borderText(), QString::fromUtf8("2,5; 0; —; -0,2"));
}

TEST(Preset, QualityText)
{
    // Quality 2 and above reads Yüksek; everything below, including 0 and negative values, reads
    // Standart.
    const std::pair<qint64, const char*> cases[] = {{1, "Standart"}, {0, "Standart"}, {-1, "Standart"},
                                                    {2, "Yüksek"}, {3, "Yüksek"}};
    for (const auto& [quality, text] : cases) {
        Preset p{1, QStringLiteral("x"), 1, 1};
        p.quality = quality;
        EXPECT_EQ(p.qualityText(), QString::fromUtf8(text)) << quality;
    }
}

TEST(Preset, MediaText)
{
    // Only the three exact raw names get a Turkish title. Any other text, including a lower-case
    // or trailing-space variant, is shown unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"Glossy", "Parlak (Glossy)"}, {"Luster", "İnci (Luster)"}, {"Matte", "Mat (Matte)"},
        {"glossy", "glossy"}, {"", ""}, {"Saten İpek", "Saten İpek"}, {"Matte ", "Matte "}};
    for (const auto& [media, text] : cases) {
        Preset p{1, QStringLiteral("x"), 1, 1};
        p.media = QString::fromUtf8(media);
        EXPECT_EQ(p.mediaText(), QString::fromUtf8(text)) << media;
    }
}

TEST(Media, Cases)
{
    const QList<Media>& all = Media::allCases();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].rawValue(), QStringLiteral("Glossy"));
    EXPECT_EQ(all[1].id(), QStringLiteral("Luster"));
    EXPECT_EQ(all[2].title(), QStringLiteral("Mat (Matte)"));
    // fromRawValue inverts rawValue for each case and is case-sensitive, so MATTE and empty text
    // give none.
    for (Media m : all)
        EXPECT_EQ(Media::fromRawValue(m.rawValue()), m);
    EXPECT_FALSE(Media::fromRawValue(QStringLiteral("MATTE")));
    EXPECT_FALSE(Media::fromRawValue(QString()));
}

TEST(PriceTier, StrictReadingAndNewIdentities)
{
    const PriceTier t{.minQty = 20, .unitPrice = 6.5};
    const PriceTier read = PriceTier::fromJson(t.toJson());
    EXPECT_EQ(read.minQty, 20);
    EXPECT_EQ(read.unitPrice, 6.5);
    // Each read creates a new id, and toJson writes only the two value keys, never the id.
    EXPECT_NE(read.id, t.id);
    EXPECT_EQ(t.toJson().size(), 2);
    EXPECT_THROW(PriceTier::fromJson(QJsonObject{}), JsonError);
    // minQty must fit in qint64, and a quoted photos count or a null total also fails, while the
    // unknown key x is ignored.
    EXPECT_THROW(PriceTier::fromJson(obj(R"({"minQty": 1e300, "unitPrice": 1})")), JsonError);
    EXPECT_THROW(PackagePrice::fromJson(obj(R"({"photos": "4", "total": 1})")), JsonError);
    EXPECT_THROW(PackagePrice::fromJson(obj(R"({"photos": 4, "total": null})")), JsonError);
    const PackagePrice p = PackagePrice::fromJson(obj(R"({"photos": 4, "total": 25.5, "x": 1})"));
    EXPECT_EQ(p.photos, 4);
    EXPECT_EQ(p.total, 25.5);
}

TEST(Preset, ListFailsAsAWhole)
{
    // One preset missing its required size keys makes Json::list throw for the whole list.
    QJsonArray list{everythingSet().toJson(), minimal()};
    EXPECT_EQ(Json::list(list, Preset::fromJson).size(), 2);
    list.append(obj(R"({"id": 9, "name": "Eksik"})"));
    EXPECT_THROW(Json::list(list, Preset::fromJson), JsonError);
}

TEST(Preset, NonFiniteNumberIsNotWritten)
{
    Preset p{1, QStringLiteral("x"), 102, 152};
    p.price = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(p.toJson(), JsonError);
    p.price = 0;
    // Non-finite values are refused on write inside nested tier rows as well as in top-level
    // fields.
    p.tiers = {PriceTier{.minQty = 1, .unitPrice = std::numeric_limits<double>::infinity()}};
    EXPECT_THROW(p.toJson(), JsonError);
}

TEST(RollWidths, TheSixWidths)
{
    // Fixes both the six width values and their order.
    EXPECT_EQ(std::vector<double>(rollWidths.begin(), rollWidths.end()),
              (std::vector<double>{89, 102, 127, 152, 203, 210}));
}

} // namespace
