/*
 * Converts AppSettings to and from the JSON object of settings.json and hashes it. toJson writes
 * every field, adding the two dates as ISO text only when set. fromJson reads each key on its own
 * against a default-built AppSettings, so one bad value costs only that value, while each list is
 * read whole through lenientList or lenientStrings. qHash mixes the fields in declaration order,
 * with hashOptional and hashList for the optional dates and record lists.
 */
#include "model/AppSettings.h"

#include "model/Json.h"
#include "model/RecordHash.h"

#include <QHash>
#include <QJsonArray>

namespace {

// A list reads as a whole: one unreadable element empties it.
template <typename T>
QList<T> lenientList(const QJsonObject& o, const char* key)
{
    // A missing key or a non-array value gives an empty list, which is also the default.
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isArray())
        return {};
    try {
        // Only JsonError from an element is caught, so [valid record, 5] gives an empty list
        // rather than one record; other exceptions pass through.
        return Json::list(v.toArray(), [](const QJsonObject& e) { return T::fromJson(e); });
    } catch (const JsonError&) {
        return {};
    }
}

QStringList lenientStrings(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isArray())
        return {};
    QStringList out;
    for (const QJsonValue& e : v.toArray()) {
        // A single non-string element empties the result: ["a", 3] reads as an empty list, not
        // ["a"].
        if (!e.isString())
            return {};
        out.append(e.toString());
    }
    return out;
}

} // namespace

QJsonObject AppSettings::toJson() const
{
    QJsonObject o{
        {QStringLiteral("printerQueue"), printerQueue},
        {QStringLiteral("pdfMode"), pdfMode},
        {QStringLiteral("pdfFolder"), pdfFolder},
        {QStringLiteral("backupFolder"), backupFolder},
        {QStringLiteral("autoBackup"), autoBackup},
        {QStringLiteral("rollWidth"), Json::number(rollWidth)},
        {QStringLiteral("verifyGrid"), verifyGrid},
        {QStringLiteral("sortByName"), sortByName},
        {QStringLiteral("shopName"), shopName},
        {QStringLiteral("shopPhone"), shopPhone},
        {QStringLiteral("currency"), currency},
        {QStringLiteral("nextOrderNumber"), nextOrderNumber},
        {QStringLiteral("startWithICCProof"), startWithICCProof},
        {QStringLiteral("userAppPath"), userAppPath},
        {QStringLiteral("pricing"), pricing},
        {QStringLiteral("lastInks"), Json::array(lastInks, [](const InkLevel& i) { return i.toJson(); })},
        {QStringLiteral("maintenanceLog"), QJsonArray::fromStringList(maintenanceLog)},
        {QStringLiteral("customPapers"), Json::array(customPapers, [](const PaperSize& p) { return p.toJson(); })},
        {QStringLiteral("sheetPaper"), sheetPaper},
    };
    // An unset date leaves the key out, rather than writing null.
    if (lastBackup)
        o.insert(QStringLiteral("lastBackup"), Json::isoText(*lastBackup));
    if (lastInkDate)
        o.insert(QStringLiteral("lastInkDate"), Json::isoText(*lastInkDate));
    return o;
}

AppSettings AppSettings::fromJson(const QJsonValue& v)
{
    // A value that is no object throws JsonError, with "ayarlar" naming the record.
    const QJsonObject o = Json::asObject(v, "ayarlar");
    // Defaults come from here: a missing rollWidth reads as 152.0, currency as "₺",
    // nextOrderNumber as 1 and autoBackup as true.
    const AppSettings d;
    AppSettings s;
    s.printerQueue = Json::lenientString(o, "printerQueue", d.printerQueue);
    s.pdfMode = Json::lenientBoolean(o, "pdfMode", d.pdfMode);
    s.pdfFolder = Json::lenientString(o, "pdfFolder", d.pdfFolder);
    s.backupFolder = Json::lenientString(o, "backupFolder", d.backupFolder);
    s.autoBackup = Json::lenientBoolean(o, "autoBackup", d.autoBackup);
    s.rollWidth = Json::lenientNumber(o, "rollWidth", d.rollWidth);
    // Integers such as verifyGrid and nextOrderNumber are taken unbounded; their users must check
    // their range.
    s.verifyGrid = Json::lenientInteger(o, "verifyGrid", d.verifyGrid);
    s.sortByName = Json::lenientBoolean(o, "sortByName", d.sortByName);
    s.shopName = Json::lenientString(o, "shopName", d.shopName);
    s.shopPhone = Json::lenientString(o, "shopPhone", d.shopPhone);
    s.currency = Json::lenientString(o, "currency", d.currency);
    // Dates have no default to fall back on; the result of lenientIsoDate is stored as it comes.
    s.lastBackup = Json::lenientIsoDate(o, "lastBackup");
    s.nextOrderNumber = Json::lenientInteger(o, "nextOrderNumber", d.nextOrderNumber);
    s.startWithICCProof = Json::lenientBoolean(o, "startWithICCProof", d.startWithICCProof);
    s.userAppPath = Json::lenientString(o, "userAppPath", d.userAppPath);
    s.pricing = Json::lenientBoolean(o, "pricing", d.pricing);
    s.lastInks = lenientList<InkLevel>(o, "lastInks");
    s.lastInkDate = Json::lenientIsoDate(o, "lastInkDate");
    s.maintenanceLog = lenientStrings(o, "maintenanceLog");
    s.customPapers = lenientList<PaperSize>(o, "customPapers");
    s.sheetPaper = Json::lenientString(o, "sheetPaper", d.sheetPaper);
    return s;
}

size_t qHash(const AppSettings& s, size_t seed)
{
    // Hashing follows the field order of the struct, so a field added there must be hashed here as
    // well to keep equal settings hashing alike.
    seed = qHashMulti(seed, s.printerQueue, s.pdfMode, s.pdfFolder, s.backupFolder, s.autoBackup,
                      s.rollWidth, s.verifyGrid, s.sortByName, s.shopName, s.shopPhone, s.currency);
    seed = hashOptional(s.lastBackup, seed);
    seed = qHashMulti(seed, s.nextOrderNumber, s.startWithICCProof, s.userAppPath, s.pricing);
    seed = hashList(s.lastInks, seed);
    seed = hashOptional(s.lastInkDate, seed);
    seed = qHashMulti(seed, s.maintenanceLog);
    seed = hashList(s.customPapers, seed);
    return qHashMulti(seed, s.sheetPaper);
}
