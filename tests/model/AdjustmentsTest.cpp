/*
 * Tests the Adjustments correction record and the CorrectionMode list it refers to. Adjustments is
 * read from JSON leniently, one key at a time, so a bad key falls back to its initial value and
 * leaves the others alone. It is written with every key always present, and it is compared and
 * hashed by value. isNeutralColor, tone, setTone and correctionMode derive views from the stored
 * fields. CorrectionMode maps exact raw strings to eleven ordered cases, each with a title and a
 * note.
 */
#include "model/Adjustments.h"
#include "model/CorrectionMode.h"
#include "model/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Shorthand that turns literal JSON text into an object for the reading tests.
QJsonObject obj(const char* json) { return Json::parseObject(QByteArray(json)); }

// Every field away from its initial value.
Adjustments everythingSet()
{
    Adjustments a;
    a.y = 3; a.m = -2; a.c = 1; a.d = -4;
    a.brightness = 0.25; a.contrast = -0.5; a.saturation = 0.75; a.sharpness = 4;
    a.blackWhite = true; a.sepia = true; a.isAuto = true; a.autoStrength = 0.35;
    a.rotation = 270; a.zoom = 1.8; a.offsetX = -0.4; a.offsetY = 0.6;
    // The mode is a known raw value, so the round trip keeps it and correctionMode sees a real
    // mode.
    a.fit = true; a.isTemplate = true; a.mode = QStringLiteral("night"); a.level = -3;
    a.noise = 0.3; a.smoothSkin = 0.9; a.straighten = -2.5;
    return a;
}

TEST(Adjustments, EmptyObjectIsTheNeutralCorrection)
{
    // An empty object gives the default-constructed value, and the checks pin its non-zero
    // defaults: autoStrength 0.7, zoom 1.0 and mode "standard".
    const Adjustments a = Adjustments::fromJson(QJsonObject{});
    EXPECT_EQ(a, Adjustments{});
    EXPECT_EQ(a.autoStrength, 0.7);
    EXPECT_EQ(a.zoom, 1.0);
    EXPECT_EQ(a.mode, QStringLiteral("standard"));
}

TEST(Adjustments, WritesAllKeysUnderTheirNames)
{
    // All 23 key names. isAuto is written as "auto" and isTemplate as "template".
    // QJsonObject::keys comes back sorted, hence the sorted copy used for comparison.
    const QStringList keys{"y", "m", "c", "d", "brightness", "contrast", "saturation",
                           "sharpness", "blackWhite", "sepia", "auto", "autoStrength",
                           "rotation", "zoom", "offsetX", "offsetY", "fit", "template", "mode",
                           "level", "noise", "smoothSkin", "straighten"};
    QStringList sorted = keys;
    sorted.sort();
    // Defaults are written too, so the key set does not depend on which fields were changed.
    EXPECT_EQ(Adjustments{}.toJson().keys(), sorted);
    EXPECT_EQ(everythingSet().toJson().keys(), sorted);
}

TEST(Adjustments, RoundTrip)
{
    // The value passes through compact text and back, so the written form must parse to an equal
    // value, both for the defaults and for the all-set record.
    for (const Adjustments& a : {Adjustments{}, everythingSet()})
        EXPECT_EQ(Adjustments::fromJson(Json::parseObject(Json::compact(a.toJson()))), a);
}

// Lenient reading: each key on its own falls back to its initial value and
// leaves every other key as read.
TEST(Adjustments, EachKeyFallsBackOnItsOwn)
{
    const QJsonObject full = everythingSet().toJson();
    const QJsonObject initial = Adjustments{}.toJson();
    for (const QString& key : full.keys()) {
        // Every key is tried with null, an object and an array, then with one wrong-type scalar: a
        // number and false for text keys, "x" for all others.
        QList<QJsonValue> values{QJsonValue::Null, QJsonObject{}, QJsonArray{1}};
        const QJsonValue good = full[key];
        if (good.isString())
            values << 5 << false;
        else
            values << QStringLiteral("x");
        // Boolean keys also get 1 and 0, so numbers are never taken as truth values. The integer
        // keys (the single-letter ones, rotation, level) get a fraction and ±1e300, which do not
        // fit an integer. The remaining numeric keys get true.
        if (good.isBool())
            values << 1 << 0;
        else if (key.size() == 1 || key == "rotation" || key == "level")
            values << 1.5 << 1e300 << -1e300;
        else if (!good.isString())
            values << true;
        for (const QJsonValue& v : values) {
            QJsonObject o = full;
            o[key] = v;
            const QJsonObject read = Adjustments::fromJson(o).toJson();
            // The replaced key must write back its initial value while every other key keeps its
            // all-set value. For example, with y = 1.5 the record writes y's initial value and m
            // still -2.
            for (const QString& k : full.keys())
                EXPECT_EQ(read[k], k == key ? initial[k] : full[k])
                    << qPrintable(key) << " = " << Json::compact(QJsonArray{v}).constData();
        }
        QJsonObject missing = full;
        missing.remove(key);
        // A missing key behaves the same as a bad one and yields its initial value.
        EXPECT_EQ(Adjustments::fromJson(missing).toJson()[key], initial[key]) << qPrintable(key);
    }
}

TEST(Adjustments, MixedObjectReadsWithoutError)
{
    // zoom as text, mode as a number, auto as 1 and level 2.5 all fall back, and the unknown key
    // is ignored, so only y = 3 survives.
    const Adjustments a = Adjustments::fromJson(obj(
        R"({"y": 3, "zoom": "2", "mode": 4, "auto": 1, "level": 2.5, "unknown": true})"));
    Adjustments expected;
    expected.y = 3;
    EXPECT_EQ(a, expected);
}

TEST(Adjustments, StoredValuesAreNeitherClampedNorChecked)
{
    // Reading applies no range checks. autoStrength 0 is not replaced by 0.7, an unlisted mode
    // stays as text, and zoom -40, rotation 45 and a y beyond 32 bits (9000000000) are kept. Only
    // null brings the default back.
    const Adjustments a = Adjustments::fromJson(
        obj(R"({"autoStrength": 0, "mode": "Portrait", "zoom": -40, "y": 9000000000, "rotation": 45})"));
    EXPECT_EQ(a.autoStrength, 0.0);
    EXPECT_EQ(a.mode, QStringLiteral("Portrait"));
    EXPECT_EQ(a.zoom, -40);
    EXPECT_EQ(a.y, 9000000000LL);
    EXPECT_EQ(a.rotation, 45);
    EXPECT_EQ(Adjustments::fromJson(obj(R"({"autoStrength": null})")).autoStrength, 0.7);
}

TEST(Adjustments, UnknownModeTextIsKeptAndActsAsStandard)
{
    // Empty, wrong-case and space-led mode texts are stored exactly as given, yet correctionMode
    // maps each of them to standard.
    for (const char* json : {R"({"mode": ""})", R"({"mode": "Portrait"})", R"({"mode": " night"})"}) {
        const Adjustments a = Adjustments::fromJson(obj(json));
        EXPECT_NE(a.mode, QStringLiteral("standard")) << json;
        EXPECT_EQ(a.correctionMode(), CorrectionMode::standard) << json;
    }
    EXPECT_EQ(Adjustments::fromJson(obj(R"({"mode": "redLeaves"})")).correctionMode(),
              CorrectionMode::redLeaves);
}

TEST(Adjustments, OnlyAnObjectIsAnAdjustments)
{
    // fromJson on a plain value demands an object. A string that looks like JSON is not parsed,
    // and it throws JsonError just as an array, a number or null does.
    for (const QJsonValue& v : {QJsonValue(QJsonArray{}), QJsonValue(QStringLiteral("{}")),
                                QJsonValue(3), QJsonValue(QJsonValue::Null)})
        EXPECT_THROW(Adjustments::fromJson(v), JsonError);
    EXPECT_EQ(Adjustments::fromJson(QJsonValue(QJsonObject{})), Adjustments{});
}

TEST(Adjustments, NonFiniteNumberIsNotWritten)
{
    // JSON cannot hold infinity or NaN, so writing a double field with either throws JsonError
    // instead of producing text.
    Adjustments a;
    a.offsetX = std::numeric_limits<double>::infinity();
    EXPECT_THROW(a.toJson(), JsonError);
    a.offsetX = 0;
    a.noise = std::nan("");
    EXPECT_THROW(a.toJson(), JsonError);
}

TEST(Adjustments, NeutralColor)
{
    // These changes must not count as colour work: geometry, sharpness, noise, skin, mode, level,
    // autoStrength while auto is off, and a brightness of -0.0, which compares equal to zero.
    const std::function<void(Adjustments&)> neutral[] = {
        [](Adjustments& a) { a.sharpness = 3; },     [](Adjustments& a) { a.noise = 0.5; },
        [](Adjustments& a) { a.smoothSkin = 1; },    [](Adjustments& a) { a.straighten = 2; },
        [](Adjustments& a) { a.zoom = 2; },          [](Adjustments& a) { a.offsetX = 0.3; },
        [](Adjustments& a) { a.offsetY = -0.3; },    [](Adjustments& a) { a.rotation = 90; },
        [](Adjustments& a) { a.fit = true; },        [](Adjustments& a) { a.isTemplate = true; },
        [](Adjustments& a) { a.mode = "night"; },    [](Adjustments& a) { a.level = 4; },
        [](Adjustments& a) { a.autoStrength = 0; },  [](Adjustments& a) { a.brightness = -0.0; },
    };
    // Any change to y, m, c, d, brightness, contrast, saturation, the black-and-white or sepia
    // flag, or auto makes the record coloured. Small values such as 0.05 count, and a NaN
    // brightness counts as coloured because it never equals zero.
    const std::function<void(Adjustments&)> coloured[] = {
        [](Adjustments& a) { a.y = 1; },             [](Adjustments& a) { a.m = -1; },
        [](Adjustments& a) { a.c = 2; },             [](Adjustments& a) { a.d = -2; },
        [](Adjustments& a) { a.brightness = 0.05; }, [](Adjustments& a) { a.contrast = -0.05; },
        [](Adjustments& a) { a.saturation = 1; },    [](Adjustments& a) { a.blackWhite = true; },
        [](Adjustments& a) { a.sepia = true; },      [](Adjustments& a) { a.isAuto = true; },
        [](Adjustments& a) { a.brightness = std::nan(""); },
    };
    EXPECT_TRUE(Adjustments{}.isNeutralColor());
    for (size_t i = 0; i < std::size(neutral); ++i) {
        Adjustments a;
        neutral[i](a);
        EXPECT_TRUE(a.isNeutralColor()) << "neutral case " << i;
    }
    for (size_t i = 0; i < std::size(coloured); ++i) {
        Adjustments a;
        coloured[i](a);
        EXPECT_FALSE(a.isNeutralColor()) << "coloured case " << i;
    }
}

TEST(Adjustments, Tone)
{
    struct Flags { bool bw, sepia; int tone; };
    // tone folds the two flags into one number: 0 when neither is set, 1 for black-and-white
    // alone, and 2 whenever sepia is set, whether or not black-and-white is also on.
    for (const Flags f : {Flags{false, false, 0}, Flags{true, false, 1}, Flags{false, true, 2},
                          Flags{true, true, 2}}) {
        Adjustments a;
        a.blackWhite = f.bw;
        a.sepia = f.sepia;
        EXPECT_EQ(a.tone(), f.tone) << f.bw << f.sepia;
    }
    struct Write { int value; bool bw, sepia; };
    // Each write starts with both flags on. setTone(1) and setTone(2) leave exactly one flag set,
    // while 0 and out-of-range values such as 3 or -1 clear both.
    for (const Write w : {Write{0, false, false}, Write{1, true, false}, Write{2, false, true},
                          Write{3, false, false}, Write{-1, false, false}}) {
        Adjustments a;
        a.blackWhite = a.sepia = true;
        a.setTone(w.value);
        EXPECT_EQ(a.blackWhite, w.bw) << w.value;
        EXPECT_EQ(a.sepia, w.sepia) << w.value;
    }
}

TEST(Adjustments, EqualValuesHashAlike)
{
    Adjustments a = everythingSet();
    // b is rebuilt from a's JSON, so equal values must give equal hashes. Shifting straighten
    // alone must then break equality.
    Adjustments b = Adjustments::fromJson(a.toJson());
    EXPECT_EQ(qHash(a), qHash(b));
    b.straighten += 1;
    EXPECT_NE(a, b);
}

TEST(CorrectionMode, RawValuesTitlesAndOrder)
{
    // The order of allCases is fixed, and rawValue and id are the same string. Each title pairs an
    // English name with a Turkish one.
    const QStringList raw{"standard", "portrait", "scenery", "sunset", "flower", "macro",
                          "backlight", "redLeaves", "souvenir", "film", "night"};
    const QStringList titles{"Standard / Otomatik", "Portrait / Portre", "Scenery / Manzara",
                             "Sunset / Gün batımı", "Flower / Çiçek", "Macro / Yakın çekim",
                             "Backlight / Ters ışık", "Red Leaves / Sonbahar",
                             "Souvenir / Grup foto", "Filmphoto / Film tonu", "Night / Gece"};
    const QList<CorrectionMode>& all = CorrectionMode::allCases();
    ASSERT_EQ(all.size(), 11);
    for (int i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i].rawValue(), raw[i]);
        EXPECT_EQ(all[i].id(), raw[i]);
        EXPECT_EQ(all[i].title(), titles[i]);
        EXPECT_EQ(CorrectionMode::fromRawValue(raw[i]), all[i]);
    }
}

TEST(CorrectionMode, Notes)
{
    // Only portrait, backlight and night carry their own note, and every other mode shares the
    // general text.
    const QString general = QStringLiteral(
        "Programın kendi otomatik renk / ışık motoru; yazıcı üreticisinin algoritması değildir.");
    for (CorrectionMode m : CorrectionMode::allCases()) {
        if (m == CorrectionMode::portrait)
            EXPECT_EQ(m.note(), QStringLiteral("Portre: yüz yalnızca aydınlatılır, asla koyulaştırılmaz; "
                                               "beyaz fon ve beyaz kıyafet korunur."));
        else if (m == CorrectionMode::backlight)
            EXPECT_EQ(m.note(), QStringLiteral("Ters ışık: gölgeler açılır, görüntü hiç koyulaşmaz."));
        else if (m == CorrectionMode::night)
            EXPECT_EQ(m.note(), QStringLiteral("Gece: gece havası korunur; genel aydınlatma yerine "
                                               "koyuluk ve kontrast dengelenir."));
        else
            EXPECT_EQ(m.note(), general) << qPrintable(m.rawValue());
    }
}

TEST(CorrectionMode, OnlyExactRawValuesRead)
{
    // fromRawValue matches exactly, including case and spaces, so near misses and the empty string
    // give no mode.
    for (const char* text : {"Standard", " standard", "standard ", "", "STANDARD", "redleaves", "Film"})
        EXPECT_FALSE(CorrectionMode::fromRawValue(QString::fromUtf8(text))) << text;
}

} // namespace
