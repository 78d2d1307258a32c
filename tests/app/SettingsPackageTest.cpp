/*
 * Tests turning an installation's settings, presets and correction presets into package bytes and
 * importing such bytes back. `make` writes the bytes, `import` merges them into the three values
 * and returns how many presets and corrections it added, and `fromJson`, `of` and `toJson` convert
 * between the package object and JSON. `Installation` bundles the three values with whole-value
 * equality, so a test can compare everything before and after an import. A refused import throws
 * `AppError`, and the tests check that it leaves all three values as they were. `readFile` and
 * `writeFile` move the bytes to and from disk.
 */
#include "app/SettingsPackage.h"

#include "model/AppError.h"
#include "model/Json.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

namespace {

// What an installation holds: the three values an import may change.
struct Installation {
    AppSettings settings;
    QList<Preset> presets;
    QList<CorrectionPreset> corrections;

    // Every import in these tests goes through here, with all three values passed in to be changed
    // in place.
    SettingsPackage::Counts import(const QByteArray& data)
    {
        return SettingsPackage::import(data, settings, presets, corrections);
    }
    // Defaulted equality compares all three members, so any stray change made by an import makes
    // the comparison fail.
    bool operator==(const Installation&) const = default;
};

Preset preset(qint64 id, const QString& name, double w = 102, double h = 152)
{
    return Preset{id, name, w, h};
}

// The contrast is set so that each correction carries an adjustment value that a round trip must
// preserve.
CorrectionPreset correction(const QString& name, bool favorite = false)
{
    CorrectionPreset c{.name = name, .favorite = favorite};
    c.adjustments.contrast = 0.15;
    return c;
}

// A filled installation: presets with ids 1, 2 and 7 (a gap), a default mark, price tiers, a
// package price, a link to a correction by name, and two corrections, one of them a favourite.
Installation shop()
{
    Installation s;
    s.settings.rollWidth = 127;
    s.settings.verifyGrid = 6;
    s.settings.sortByName = false;
    s.settings.shopName = QStringLiteral("Işık Fotoğraf");

    Preset standard = preset(1, QStringLiteral("10×15 Parlak"));
    standard.isDefault = true;
    standard.price = 7.5;
    standard.tiers = {PriceTier{.minQty = 50, .unitPrice = 6}};
    Preset passport = preset(2, QStringLiteral("Vesikalık 50×60"), 50, 60);
    passport.photosPerSheet = 4;
    passport.packages = {PackagePrice{.photos = 4, .total = 60}};
    passport.correctionName = QStringLiteral("Portre – yumuşak");
    s.presets = {standard, passport, preset(7, QStringLiteral("13×18 İpek"), 127, 178)};

    s.corrections = {correction(QStringLiteral("Portre – yumuşak"), true),
                     correction(QStringLiteral("Siyah beyaz"))};
    return s;
}

QByteArray exportOf(const Installation& s)
{
    return SettingsPackage::make(s.settings, s.presets, s.corrections);
}

// An undefined value removes the key and any other value inserts or replaces it. The tests use
// this to build broken packages from a good one.
QByteArray withKey(const QByteArray& package, const char* key, const QJsonValue& value)
{
    QJsonObject o = Json::parseObject(package);
    if (value.isUndefined())
        o.remove(QLatin1String(key));
    else
        o.insert(QLatin1String(key), value);
    return Json::pretty(o);
}

// Returns the error text, or a fixed marker when the import succeeds, so accepted and refused
// cases compare as plain strings.
QString importError(Installation& s, const QByteArray& data)
{
    try {
        s.import(data);
    } catch (const AppError& e) {
        return e.message();
    }
    return QStringLiteral("(kabul edildi)");
}

TEST(SettingsPackage, FileHoldsTheSixKeysSortedAndPretty)
{
    const Installation s = shop();
    const QByteArray bytes = exportOf(s);

    const QStringList keys = {"\"app\"", "\"corrections\"", "\"presets\"",
                              "\"rollWidth\"", "\"sortByName\"", "\"verifyGrid\""};
    qsizetype at = -1;
    for (const QString& key : keys) {
        // A key preceded by a newline and exactly four spaces matches only top-level keys in the
        // pretty output, since nested lines carry deeper indentation. Each key must appear after
        // the previous one, which proves the sorted order.
        const qsizetype found = bytes.indexOf(QByteArray("\n    ") + key.toUtf8() + ':');
        ASSERT_GT(found, at) << qPrintable(key);
        at = found;
    }

    const QJsonObject o = Json::parseObject(bytes);
    // Exactly six keys: shop name, pricing and the other settings are not written.
    EXPECT_EQ(o.keys().size(), 6);
    EXPECT_EQ(o.value("app").toString(), QStringLiteral("Kirimat"));
    EXPECT_EQ(o.value("rollWidth").toDouble(), 127);
    EXPECT_EQ(o.value("verifyGrid").toInteger(), 6);
    // The fallback of `true` means a result of `false` proves the key is present and false.
    EXPECT_EQ(o.value("sortByName").toBool(true), false);

    // Presets and corrections travel whole: ids, default mark, favourites.
    const SettingsPackage back = SettingsPackage::fromJson(o);
    ASSERT_EQ(back.presets.size(), 3);
    EXPECT_EQ(back.presets[2].id, 7);
    EXPECT_TRUE(back.presets[0].isDefault);
    EXPECT_EQ(back.corrections, s.corrections);
}

// Every name in the package already exists, so nothing is added and nothing is overwritten.
TEST(SettingsPackage, ExportedFileImportedBackAddsNothingAndChangesNothing)
{
    Installation s = shop();
    const Installation before = s;
    const SettingsPackage::Counts added = s.import(exportOf(s));
    EXPECT_EQ(added, (SettingsPackage::Counts{0, 0}));
    EXPECT_EQ(s, before);
}

TEST(SettingsPackage, PackageIntoAnotherInstallation)
{
    const Installation from = shop();
    Installation to;
    to.settings.rollWidth = 152;
    // Same name as the source's first preset but a different size: names alone decide, so this one
    // is skipped.
    to.presets = {preset(3, QStringLiteral("10×15 Parlak"), 100, 150)};
    to.corrections = {correction(QStringLiteral("Siyah beyaz"))};
    const Installation before = to;

    const SettingsPackage::Counts added = to.import(exportOf(from));
    // Two presets (the passport and 13×18) and one correction are added; "Siyah beyaz" matches by
    // name and is skipped.
    EXPECT_EQ(added, (SettingsPackage::Counts{2, 1}));

    // Existing entries stay first and unchanged; new ones are appended.
    ASSERT_EQ(to.presets.size(), 3);
    EXPECT_EQ(to.presets[0], before.presets[0]);
    Preset passport = from.presets[1];
    // New presets are numbered after the largest existing id, 3, so they become 4 and 5.
    passport.id = 4;
    EXPECT_EQ(to.presets[1].toJson(), passport.toJson()); // row ids are not carried
    EXPECT_EQ(to.presets[2].name, QStringLiteral("13×18 İpek"));
    EXPECT_EQ(to.presets[2].id, 5);
    ASSERT_EQ(to.corrections.size(), 2);
    EXPECT_EQ(to.corrections[0], before.corrections[0]);
    EXPECT_EQ(to.corrections[1], from.corrections[0]); // its own id kept

    // The grid and the sorting switch come along; the roll width does not.
    EXPECT_EQ(to.settings.verifyGrid, 6);
    EXPECT_FALSE(to.settings.sortByName);
    // Reset the two imported fields; all other settings must then equal the ones before the
    // import.
    AppSettings rest = to.settings;
    rest.verifyGrid = before.settings.verifyGrid;
    rest.sortByName = before.settings.sortByName;
    EXPECT_EQ(rest, before.settings);
}

TEST(SettingsPackage, BarePresetListMergesPresetsOnly)
{
    Installation s = shop();
    const Installation before = s;
    Preset newOne = preset(1, QStringLiteral("15×21 Mat"), 152, 210);
    newOne.media = QStringLiteral("Matte");
    // A bare JSON array is read as a list of presets: the first entry exists by name, and `newOne`
    // is added even though its id 1 is already taken.
    const QByteArray presetsJson =
        Json::pretty(Json::array(QList<Preset>{s.presets[0], newOne}, [](const Preset& p) { return p.toJson(); }));

    EXPECT_EQ(s.import(presetsJson), (SettingsPackage::Counts{1, 0}));
    ASSERT_EQ(s.presets.size(), 4);
    EXPECT_EQ(s.presets[3].name, QStringLiteral("15×21 Mat"));
    EXPECT_EQ(s.presets[3].media, QStringLiteral("Matte"));
    EXPECT_EQ(s.settings, before.settings);
    EXPECT_EQ(s.corrections, before.corrections);

    // An element missing everything but the four required keys is a preset.
    EXPECT_EQ(s.import(R"([{"id": 9, "name": "9×13", "width": 89, "height": 127}])"),
              (SettingsPackage::Counts{1, 0}));
    EXPECT_EQ(s.presets.last().photosPerSheet, 1);

    const Installation now = s;
    // An empty list is accepted and changes nothing.
    EXPECT_EQ(s.import("[]"), (SettingsPackage::Counts{0, 0}));
    EXPECT_EQ(s, now);
}

TEST(SettingsPackage, ForeignAppNameAndUnknownKeysAreAccepted)
{
    Installation s = shop();
    QByteArray data = withKey(exportOf(s), "app", QStringLiteral("Başka Program"));
    data = withKey(data, "shopName", QStringLiteral("yok sayılır"));
    EXPECT_EQ(importError(s, data), QStringLiteral("(kabul edildi)"));
}

TEST(SettingsPackage, RefusalsLeaveEverythingAsItWas)
{
    const QString notOurs = QStringLiteral("Dosya bir Kirimat ayar dosyası değil.");
    Installation source = shop();
    // These differ from `shop()`, so a settings change applied before a later refusal would show
    // up in the comparison below.
    source.settings.verifyGrid = 9; // differs from the installation below
    source.settings.sortByName = true;
    const QByteArray good = exportOf(source);

    QJsonObject noFavorite = source.corrections[0].toJson();
    noFavorite.remove("favorite");
    QJsonObject badUuid = source.corrections[0].toJson();
    badUuid.insert("id", "1234");

    Preset twoTiers = preset(5, QStringLiteral("20×30 Büyük"), 203, 305);
    // Two tiers with the same minimum quantity break a price rule.
    twoTiers.tiers = {PriceTier{.minQty = 10, .unitPrice = 20}, PriceTier{.minQty = 10, .unitPrice = 18}};
    Preset fresh1 = preset(3, QStringLiteral("Yeni 1"));
    Preset fresh2 = preset(4, QStringLiteral("Yeni 2"));
    const auto presetArray = [](const QList<Preset>& list) {
        return Json::array(list, [](const Preset& p) { return p.toJson(); });
    };
    Preset negative = preset(1, QStringLiteral("Eksi fiyat"));
    negative.price = -1;

    struct Case { const char* what; QByteArray data; QString message; };
    const Case cases[] = {
        {"empty file", "", notOurs},
        {"not JSON", "ayarlar", notOurs},
        {"truncated", good.left(good.size() / 2), notOurs},
        {"number", "42", notOurs},
        {"null", "null", notOurs},
        {"empty object", "{}", notOurs},
        {"no rollWidth", withKey(good, "rollWidth", QJsonValue::Undefined), notOurs},
        {"no app", withKey(good, "app", QJsonValue::Undefined), notOurs},
        {"no corrections", withKey(good, "corrections", QJsonValue::Undefined), notOurs},
        {"app not text", withKey(good, "app", 1), notOurs},
        {"rollWidth as text", withKey(good, "rollWidth", "152"), notOurs},
        {"fractional verifyGrid", withKey(good, "verifyGrid", 4.5), notOurs},
        {"sortByName as text", withKey(good, "sortByName", "true"), notOurs},
        {"correction without favorite", withKey(good, "corrections", QJsonArray{noFavorite}), notOurs},
        {"correction with a bad id", withKey(good, "corrections", QJsonArray{badUuid}), notOurs},
        {"preset without width", withKey(good, "presets", QJsonArray{QJsonObject{{"id", 1}, {"name", "x"}, {"height", 1}}}), notOurs},
        {"list with a non-preset", R"([{"id": 1, "name": "a", "width": 1, "height": 1}, 5])", notOurs},
        {"list of numbers", "[1, 2]", notOurs},
        {"third preset breaks a price rule",
         withKey(good, "presets", presetArray({fresh1, fresh2, twoTiers})),
         QStringLiteral("20×30 Büyük: Toplu fiyat satırlarında aynı adet iki kez var.")},
        {"bare list with a negative price", Json::pretty(presetArray({fresh1, negative})),
         QStringLiteral("Eksi fiyat: Fiyat ve maliyet negatif olamaz.")},
    };
    // Each case gets a fresh installation. Malformed structure always gives the one "not ours"
    // message, and a broken rule names the preset. The unchanged state shows the import is all or
    // nothing: in the third-preset case the two valid presets before it are not kept.
    for (const Case& c : cases) {
        Installation s = shop();
        const Installation before = s;
        EXPECT_EQ(importError(s, c.data), c.message) << c.what;
        EXPECT_EQ(s, before) << c.what;
    }
}

TEST(SettingsPackage, NewPresetsGetIdsAfterTheLargestAndNoDefaultMark)
{
    Installation s;
    s.presets = {preset(1, QStringLiteral("A")), preset(2, QStringLiteral("B")), preset(7, QStringLiteral("C"))};
    const Preset defaultBefore = s.presets[0];

    Preset marked = preset(1, QStringLiteral("D"));
    marked.isDefault = true;
    const QList<Preset> incoming = {
        marked,
        preset(100, QStringLiteral("E")),
        preset(50, QStringLiteral("E")),                                // same name as the one before: skipped
        preset(51, QStringLiteral("e")),                                // case counts: kept
        preset(52, QStringLiteral("C")),                                // already there
        preset(53, QStringLiteral("Cafe") + QChar(0x0301)),             // NFC form of the next one…
        preset(54, QString::fromUtf8("Café")),                          // …so this one is skipped
        preset(55, QStringLiteral("C ")),                               // blanks count: kept
    };
    const QByteArray data = Json::pretty(Json::array(incoming, [](const Preset& p) { return p.toJson(); }));
    // Five are added: D, E, e, the decomposed Café and "C ". Names compare after NFC normalization
    // but stay sensitive to case and blanks, and a name repeated within the same import is
    // skipped. The incoming ids are ignored; new ids run 8 to 12, after the largest existing one,
    // 7.
    EXPECT_EQ(s.import(data), (SettingsPackage::Counts{5, 0}));

    QList<qint64> ids;
    QStringList names;
    for (const Preset& p : s.presets) {
        ids << p.id;
        names << p.name;
        // The default mark in the data is dropped for imported presets, so the existing default
        // stays the only one.
        if (p.id > 7) {
            EXPECT_FALSE(p.isDefault) << qPrintable(p.name);
        }
    }
    EXPECT_EQ(ids, (QList<qint64>{1, 2, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(names, (QStringList{"A", "B", "C", "D", "E", "e", QStringLiteral("Cafe") + QChar(0x0301), "C "}));
    EXPECT_EQ(s.presets[0], defaultBefore);

    // An empty list starts at 1.
    Installation empty;
    // Into an empty installation "C" is new too, giving six, numbered 1 to 6.
    EXPECT_EQ(empty.import(data).presets, 6);
    EXPECT_EQ(empty.presets.first().id, 1);
    EXPECT_EQ(empty.presets.last().id, 6);
}

TEST(SettingsPackage, LargestPossibleIdDoesNotWrapOntoUsedIds)
{
    Installation s;
    s.presets = {preset(1, QStringLiteral("A")), preset(std::numeric_limits<qint64>::max(), QStringLiteral("B"))};
    const QByteArray data = R"([{"id": 1, "name": "C", "width": 1, "height": 1},
                                {"id": 1, "name": "D", "width": 1, "height": 1}])";
    // When the largest id is the qint64 maximum, numbering does not wrap onto the used id 1; the
    // two new presets get 2 and 3, and the ids 1 in the data are ignored.
    EXPECT_EQ(s.import(data).presets, 2);
    EXPECT_EQ(s.presets[2].id, 2);
    EXPECT_EQ(s.presets[3].id, 3);
}

TEST(SettingsPackage, ImportedCorrectionKeepsItsIdUnlessTaken)
{
    const Installation from = shop();
    Installation to;
    const CorrectionPreset held = correction(QStringLiteral("Sıcak ton"));
    to.corrections = {held};

    // A package with no presets, so only the corrections below are imported.
    SettingsPackage package = SettingsPackage::of(from.settings, {}, {});
    CorrectionPreset free = correction(QStringLiteral("Canlı"), true);
    CorrectionPreset clash = correction(QStringLiteral("Soğuk ton"));
    clash.id = held.id;
    clash.adjustments.saturation = 0.3;
    CorrectionPreset twin = correction(QStringLiteral("Soluk"));
    twin.id = free.id; // collides with one added earlier in the same import
    CorrectionPreset sameName = correction(QStringLiteral("Sıcak ton"));
    package.corrections = {free, clash, twin, sameName};

    // Three corrections are added; `sameName` matches the existing "Sıcak ton" and is skipped.
    // `free` keeps its id, while `clash` (taken in the installation) and `twin` (taken earlier in
    // the same import) get new non-null ids.
    EXPECT_EQ(to.import(Json::pretty(package.toJson())), (SettingsPackage::Counts{0, 3}));
    ASSERT_EQ(to.corrections.size(), 4);
    EXPECT_EQ(to.corrections[0], held);
    EXPECT_EQ(to.corrections[1], free);

    QSet<QUuid> ids;
    for (const CorrectionPreset& c : to.corrections)
        ids.insert(c.id);
    EXPECT_EQ(ids.size(), 4);

    // `got` is a copy, so overwriting its id only lets the rest of the fields be compared.
    for (auto [got, sent] : {std::pair{to.corrections[2], clash}, std::pair{to.corrections[3], twin}}) {
        EXPECT_FALSE(got.id.isNull());
        got.id = sent.id; // only the id differs
        EXPECT_EQ(got, sent);
    }
}

TEST(SettingsPackage, FileHelpersReplaceWholeAndNameTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Ayarlar Şubat.json"));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // A longer file already at the path: reading back exactly `bytes` shows the write replaced it
    // whole rather than overwriting its start.
    old.write(QByteArray(4096, 'x'));
    old.close();

    const QByteArray bytes = exportOf(shop());
    SettingsPackage::writeFile(path, bytes);
    EXPECT_EQ(SettingsPackage::readFile(path), bytes);
    // Only the target file is left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Ayarlar Şubat.json")});

    const auto failsNaming = [](const std::function<void()>& f, const QString& name) {
        try {
            f();
        } catch (const AppError& e) {
            // A file error must start with the bare file name and a colon, not the full path.
            return e.message().startsWith(name + QStringLiteral(": "));
        }
        return false;
    };
    EXPECT_TRUE(failsNaming([&] { SettingsPackage::readFile(dir.filePath("yok.json")); }, "yok.json"));
    // The parent folder does not exist, so the write fails and names only "paket.json".
    EXPECT_TRUE(failsNaming([&] { SettingsPackage::writeFile(dir.filePath("yok/paket.json"), bytes); },
                            "paket.json"));
}

} // namespace
