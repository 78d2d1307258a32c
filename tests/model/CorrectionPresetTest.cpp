/*
 * Tests CorrectionPreset, a named, favoritable set of Adjustments with its own UUID. Its own four
 * keys are read strictly: a missing, null or mistyped key, or a malformed id, throws JsonError.
 * The nested adjustments object keeps the lenient per-key reading of Adjustments. The id is
 * written upper-case without braces and read in either case, and since the id is part of equality,
 * two presets built alike differ. Json::list over an array of presets fails as a whole when any
 * element fails.
 */
#include "model/CorrectionPreset.h"
#include "model/Json.h"

#include <gtest/gtest.h>

namespace {

// Sample preset with non-ASCII letters in its name and a few adjustments set.
CorrectionPreset portre()
{
    Adjustments a;
    a.isAuto = true;
    a.mode = QStringLiteral("portrait");
    a.smoothSkin = 0.4;
    return CorrectionPreset{.name = QStringLiteral("Portre – çiğ ışık İĞÜŞÖÇ"), .favorite = true,
                            .adjustments = a};
}

TEST(CorrectionPreset, NewEntryDefaults)
{
    // A preset built without an id gets a fresh non-null one, so two presets built from the same
    // name compare unequal.
    const CorrectionPreset a{.name = QStringLiteral("Gün batımı")};
    const CorrectionPreset b{.name = QStringLiteral("Gün batımı")};
    EXPECT_FALSE(a.id.isNull());
    EXPECT_NE(a.id, b.id);
    EXPECT_NE(a, b); // the identity is part of equality
    EXPECT_FALSE(a.favorite);
    EXPECT_EQ(a.adjustments, Adjustments{});
}

TEST(CorrectionPreset, RoundTripWithUpperCaseId)
{
    const CorrectionPreset p = portre();
    const QJsonObject o = p.toJson();
    // Exactly these four keys, in the sorted order QJsonObject::keys returns.
    EXPECT_EQ(o.keys(), (QStringList{"adjustments", "favorite", "id", "name"}));
    EXPECT_EQ(o["id"].toString(), p.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(CorrectionPreset::fromJson(Json::parseObject(Json::pretty(o))), p);
    EXPECT_EQ(qHash(CorrectionPreset::fromJson(o)), qHash(p));
}

TEST(CorrectionPreset, IdReadInEitherCase)
{
    const CorrectionPreset p = portre();
    QJsonObject o = p.toJson();
    o["id"] = p.id.toString(QUuid::WithoutBraces).toLower();
    EXPECT_EQ(CorrectionPreset::fromJson(o), p);
}

TEST(CorrectionPreset, StrictReading)
{
    const QJsonObject good = portre().toJson();
    EXPECT_THROW(CorrectionPreset::fromJson(QJsonObject{}), JsonError);
    for (const QString& key : good.keys()) {
        QJsonObject missing = good;
        missing.remove(key);
        EXPECT_THROW(CorrectionPreset::fromJson(missing), JsonError) << qPrintable(key);
        QJsonObject nulled = good;
        nulled[key] = QJsonValue::Null;
        EXPECT_THROW(CorrectionPreset::fromJson(nulled), JsonError) << qPrintable(key);
        QJsonObject mistyped = good;
        // A string key gets a number, and any other key gets "x".
        mistyped[key] = good[key].isString() ? QJsonValue(1) : QJsonValue(QStringLiteral("x"));
        EXPECT_THROW(CorrectionPreset::fromJson(mistyped), JsonError) << qPrintable(key);
    }
    // Rejected ids: non-UUID text, the empty string, the braced form, and a UUID cut to 35
    // characters.
    const QJsonValue badIds[] = {QStringLiteral("kırmızı"), QStringLiteral(""),
                                 "{" + good["id"].toString() + "}", good["id"].toString().left(35)};
    for (const QJsonValue& id : badIds) {
        QJsonObject o = good;
        o["id"] = id;
        EXPECT_THROW(CorrectionPreset::fromJson(o), JsonError) << qPrintable(id.toString());
    }
    QJsonObject arrayAdjustments = good;
    arrayAdjustments["adjustments"] = QJsonArray{};
    // adjustments must be an object and favorite a real boolean, so an array or the number 1 is
    // rejected.
    EXPECT_THROW(CorrectionPreset::fromJson(arrayAdjustments), JsonError);
    QJsonObject numberFavorite = good;
    numberFavorite["favorite"] = 1;
    EXPECT_THROW(CorrectionPreset::fromJson(numberFavorite), JsonError);
}

TEST(CorrectionPreset, AdjustmentsInsideReadLeniently)
{
    QJsonObject o = portre().toJson();
    // An empty adjustments object gives the defaults, and an unknown top-level key is ignored.
    o["adjustments"] = QJsonObject{};
    o["extra"] = QJsonArray{1, 2};
    const CorrectionPreset p = CorrectionPreset::fromJson(o);
    EXPECT_EQ(p.adjustments, Adjustments{});
    EXPECT_EQ(p.name, portre().name);
    o["adjustments"] = QJsonObject{{"zoom", "big"}, {"d", 2}};
    // Inside adjustments, zoom "big" falls back to 1.0 while d = 2 still reads.
    EXPECT_EQ(CorrectionPreset::fromJson(o).adjustments.d, 2);
    EXPECT_EQ(CorrectionPreset::fromJson(o).adjustments.zoom, 1.0);
}

TEST(CorrectionPreset, LibraryFailsAsAWhole)
{
    QJsonArray library{portre().toJson(), CorrectionPreset{.name = "Sepya"}.toJson()};
    // Json::list maps each array element through fromJson.
    EXPECT_EQ(Json::list(library, CorrectionPreset::fromJson).size(), 2);
    QJsonObject noFavorite = CorrectionPreset{.name = "Gece"}.toJson();
    noFavorite.remove("favorite");
    QJsonArray broken = library;
    broken.append(noFavorite);
    // A preset lacking favorite, or a bare string in the array, makes the whole list throw rather
    // than skip that element.
    EXPECT_THROW(Json::list(broken, CorrectionPreset::fromJson), JsonError);
    broken = library;
    broken.insert(0, QStringLiteral("Gece"));
    EXPECT_THROW(Json::list(broken, CorrectionPreset::fromJson), JsonError);
}

} // namespace
