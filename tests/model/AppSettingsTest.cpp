/*
 * Tests AppSettings, the saved preferences record, covering its defaults, its JSON form, and its
 * equality and hashing. fromJson demands an object and reads each key leniently, falling back to
 * the default on a wrong type. The papers, inks and maintenance log fall back as a whole when any
 * one element is bad. toJson writes every key but leaves out the two dates when they are unset,
 * and it refuses a non-finite roll width. A round trip through the pretty file text must give an
 * equal record with an equal hash.
 */
#include "model/AppSettings.h"
#include "model/Json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Shorthand that turns literal JSON text into an object for the lenient cases.
QJsonObject obj(const char* json) { return Json::parseObject(QByteArray(json)); }

// Builds a UTC date-time, so expectations match dates read from ISO text that ends in "Z".
QDateTime utc(int y, int mo, int d, int h, int mi, int s)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

TEST(AppSettings, DefaultsAreTheListedOnes)
{
    const AppSettings s;
    EXPECT_TRUE(s.printerQueue.isEmpty());
    EXPECT_FALSE(s.pdfMode);
    EXPECT_TRUE(s.pdfFolder.isEmpty());
    EXPECT_TRUE(s.backupFolder.isEmpty());
    EXPECT_TRUE(s.autoBackup);
    EXPECT_EQ(s.rollWidth, 152.0);
    EXPECT_EQ(s.verifyGrid, 4);
    EXPECT_TRUE(s.sortByName);
    EXPECT_TRUE(s.shopName.isEmpty());
    EXPECT_TRUE(s.shopPhone.isEmpty());
    EXPECT_EQ(s.currency, QString(QChar(0x20BA)));
    // The two dates start absent rather than at any particular time.
    EXPECT_FALSE(s.lastBackup);
    EXPECT_EQ(s.nextOrderNumber, 1);
    EXPECT_FALSE(s.startWithICCProof);
    EXPECT_TRUE(s.userAppPath.isEmpty());
    EXPECT_FALSE(s.pricing);
    EXPECT_TRUE(s.lastInks.isEmpty());
    EXPECT_FALSE(s.lastInkDate);
    EXPECT_TRUE(s.maintenanceLog.isEmpty());
    EXPECT_TRUE(s.customPapers.isEmpty());
    EXPECT_TRUE(s.sheetPaper.isEmpty());
    // An empty object must read as exactly the default record.
    EXPECT_EQ(AppSettings::fromJson(QJsonObject{}), s);
}

TEST(AppSettings, NoObjectIsAReadingError)
{
    // Only an object counts as settings; an array, a JSON-looking string, null and a number all
    // throw.
    EXPECT_THROW(AppSettings::fromJson(QJsonArray{}), JsonError);
    EXPECT_THROW(AppSettings::fromJson(QJsonValue(QStringLiteral("{}"))), JsonError);
    EXPECT_THROW(AppSettings::fromJson(QJsonValue(QJsonValue::Null)), JsonError);
    EXPECT_THROW(AppSettings::fromJson(QJsonValue(3)), JsonError);
}

// Each case names itself, gives the stored text, and supplies a function that edits a default
// record into the expected one. An empty function therefore means every key fell back.
struct LenientCase {
    const char* name;
    const char* json;
    std::function<void(AppSettings&)> expect; // turns the defaults into the expected record
};

TEST(AppSettings, LenientReadingKeyByKey)
{
    const PaperSize card{"Custom.Kart", "Kart", 100, 148};
    // Numbers are not range-checked, so roll width 0 and negative grid and order numbers pass. A
    // grid must be integral: 2.5 falls back but 6.0 reads as 6, and 1e300 does not fit an order
    // number. Flags read only real booleans, texts only strings, and an empty currency is kept.
    // One bad paper, one non-string log line or a numeric date discards that whole field.
    const LenientCase cases[] = {
        {"odd values pass unchanged", R"({"rollWidth":0,"verifyGrid":-3,"nextOrderNumber":-7})",
         [](AppSettings& s) { s.rollWidth = 0; s.verifyGrid = -3; s.nextOrderNumber = -7; }},
        {"grid 2 kept", R"({"rollWidth":0,"verifyGrid":2})",
         [](AppSettings& s) { s.rollWidth = 0; s.verifyGrid = 2; }},
        {"true-default flags on null/mistyped, false-default on missing",
         R"({"autoBackup":null,"sortByName":"hayır"})", [](AppSettings&) {}},
        {"false flags stay false on junk", R"({"pdfMode":1,"pricing":"true","startWithICCProof":null})",
         [](AppSettings&) {}},
        {"flags read when boolean", R"({"autoBackup":false,"sortByName":false,"pdfMode":true,"pricing":true})",
         [](AppSettings& s) { s.autoBackup = false; s.sortByName = false; s.pdfMode = true; s.pricing = true; }},
        {"currency number gives default", R"({"currency":5})", [](AppSettings&) {}},
        {"currency empty text kept", R"({"currency":""})", [](AppSettings& s) { s.currency.clear(); }},
        {"fractional grid gives default", R"({"verifyGrid":2.5})", [](AppSettings&) {}},
        {"integral double grid read", R"({"verifyGrid":6.0})", [](AppSettings& s) { s.verifyGrid = 6; }},
        {"huge integer gives default", R"({"nextOrderNumber":1e300})", [](AppSettings&) {}},
        {"order number as text gives default", R"({"nextOrderNumber":"12"})", [](AppSettings&) {}},
        {"roll width as text gives default", R"({"rollWidth":"210"})", [](AppSettings&) {}},
        {"roll width fractional read", R"({"rollWidth":203.2})", [](AppSettings& s) { s.rollWidth = 203.2; }},
        {"texts with Turkish letters", R"({"shopName":"Işık Fotoğraf","shopPhone":"0212 555 00 00","printerQueue":"EPSON_SL_D700"})",
         [](AppSettings& s) { s.shopName = QStringLiteral("Işık Fotoğraf"); s.shopPhone = QStringLiteral("0212 555 00 00"); s.printerQueue = QStringLiteral("EPSON_SL_D700"); }},
        {"text mistyped", R"({"shopName":["x"],"sheetPaper":{},"userAppPath":true})", [](AppSettings&) {}},
        {"one bad paper empties the list",
         R"({"customPapers":[{"name":"Custom.Kart","label":"Kart","width":100,"height":148,"marginL":0,"marginT":0,"marginR":0,"marginB":0,"borderless":false,"custom":false},{"name":"x"}]})",
         [](AppSettings&) {}},
        {"valid papers read",
         R"({"customPapers":[{"name":"Custom.Kart","label":"Kart","width":100,"height":148,"marginL":0,"marginT":0,"marginR":0,"marginB":0,"borderless":false,"custom":false}]})",
         [card](AppSettings& s) { s.customPapers = {card}; }},
        {"number among log lines empties the log", R"({"maintenanceLog":["a",3,"b"]})", [](AppSettings&) {}},
        {"log read in order", R"({"maintenanceLog":["05.03.2025 09:07 · Baskı kafası temizliği","x"]})",
         [](AppSettings& s) { s.maintenanceLog = {QStringLiteral("05.03.2025 09:07 · Baskı kafası temizliği"), QStringLiteral("x")}; }},
        {"list not an array", R"({"lastInks":{"name":"C"},"maintenanceLog":"a"})", [](AppSettings&) {}},
        {"inks read", R"({"lastInks":[{"name":"Cyan","level":72,"color":"#00FFFF"},{"name":"Bakım kutusu","level":-1,"color":"#888888"}]})",
         [](AppSettings& s) { s.lastInks = {InkLevel{"Cyan", 72, "#00FFFF"}, InkLevel{QStringLiteral("Bakım kutusu"), -1, "#888888"}}; }},
        {"dates read as ISO text", R"({"lastBackup":"2025-03-04T09:15:00Z","lastInkDate":"2025-03-05T23:59:30Z"})",
         [](AppSettings& s) { s.lastBackup = utc(2025, 3, 4, 9, 15, 0); s.lastInkDate = utc(2025, 3, 5, 23, 59, 30); }},
        {"bad dates read as none", R"({"lastBackup":"dün","lastInkDate":1741079700})", [](AppSettings&) {}},
        {"unknown keys ignored", R"({"theme":"dark","rollWidth":210})", [](AppSettings& s) { s.rollWidth = 210; }},
    };
    for (const LenientCase& c : cases) {
        AppSettings expected;
        c.expect(expected);
        // The record read must equal the default record after the case's edit.
        EXPECT_EQ(AppSettings::fromJson(obj(c.json)), expected) << c.name;
    }
}

// Every field is set away from its default, with non-ASCII text, a fractional roll width, both
// dates and at least one entry in each list.
AppSettings full()
{
    AppSettings s;
    s.printerQueue = QStringLiteral("EPSON_SL_D700");
    s.pdfMode = true;
    s.pdfFolder = QStringLiteral("/home/dükkan/Belgeler/Kirimat/PDF");
    s.backupFolder = QStringLiteral("/media/yedek/Yedekler");
    s.autoBackup = false;
    s.rollWidth = 203.2;
    s.verifyGrid = 6;
    s.sortByName = false;
    s.shopName = QStringLiteral("Çağrı Fotoğrafçılık");
    s.shopPhone = QStringLiteral("+90 212 555 00 00");
    s.currency = QStringLiteral("€");
    s.lastBackup = utc(2025, 3, 4, 9, 15, 0);
    s.nextOrderNumber = 1042;
    s.startWithICCProof = true;
    s.userAppPath = QStringLiteral("/usr/bin/gimp");
    s.pricing = true;
    s.lastInks = {InkLevel{"Cyan", 72, "#00FFFF"}, InkLevel{"Magenta", -1, "#FF00FF"}};
    s.lastInkDate = utc(2025, 3, 5, 23, 59, 30);
    s.maintenanceLog = {QStringLiteral("05.03.2025 09:07 · Püskürtme denetimi")};
    s.customPapers = {PaperSize{"Custom.Kart", QStringLiteral("Kartpostal İnce"), 100, 148, 3, 3, 3, 3, false, true}};
    s.sheetPaper = QStringLiteral("A4");
    return s;
}

TEST(AppSettings, RoundTripThroughTheFileForm)
{
    for (const AppSettings& s : {AppSettings{}, full()}) {
        // The pretty text is the form written to the settings file.
        const QByteArray text = Json::pretty(s.toJson());
        const AppSettings back = AppSettings::fromJson(Json::parseObject(text));
        EXPECT_EQ(back, s);
        EXPECT_EQ(qHash(back), qHash(s));
    }
}

TEST(AppSettings, WritesEveryKeyAndLeavesOutAbsentDates)
{
    const QJsonObject none = AppSettings{}.toJson();
    // There are 19 keys without the optional dates and 21 with both, and a date is written as UTC
    // ISO text ending in Z.
    EXPECT_EQ(none.size(), 19);
    EXPECT_FALSE(none.contains(QStringLiteral("lastBackup")));
    EXPECT_FALSE(none.contains(QStringLiteral("lastInkDate")));
    const QJsonObject both = full().toJson();
    EXPECT_EQ(both.size(), 21);
    EXPECT_EQ(both.value(QStringLiteral("lastBackup")).toString(), QStringLiteral("2025-03-04T09:15:00Z"));
    // verifyGrid is an integer field but is stored as a JSON number, so it must read back as a
    // double value.
    EXPECT_TRUE(both.value(QStringLiteral("verifyGrid")).isDouble());
    EXPECT_EQ(both.value(QStringLiteral("currency")).toString(), QStringLiteral("€"));
}

TEST(AppSettings, NonFiniteRollWidthCannotBeWritten)
{
    AppSettings s;
    // NaN and infinity in rollWidth have no JSON form, so writing throws JsonError.
    s.rollWidth = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(s.toJson(), JsonError);
    s.rollWidth = INFINITY;
    EXPECT_THROW(s.toJson(), JsonError);
}

TEST(AppSettings, EqualityAndHashSeeEveryField)
{
    const AppSettings base = full();
    // One change per nested or optional field: clearing a date, moving one by a second, an ink
    // level, a paper margin, an extra log line, and clearing the sheet paper. Each must break both
    // equality and hash equality.
    const std::function<void(AppSettings&)> changes[] = {
        [](AppSettings& s) { s.lastBackup.reset(); },
        [](AppSettings& s) { s.lastInkDate = s.lastInkDate->addSecs(1); },
        [](AppSettings& s) { s.lastInks[0].level = 71; },
        [](AppSettings& s) { s.customPapers[0].marginB = 2.9; },
        [](AppSettings& s) { s.maintenanceLog.append(QStringLiteral("x")); },
        [](AppSettings& s) { s.sheetPaper.clear(); },
    };
    for (const auto& change : changes) {
        AppSettings other = base;
        change(other);
        EXPECT_NE(other, base);
        EXPECT_NE(qHash(other), qHash(base));
    }
}

} // namespace
