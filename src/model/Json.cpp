/*
 * Implements the strict, tolerant and lenient readers on top of a few converters. present treats
 * absent and null alike, required turns that into a JsonError, and each asX checks one type and
 * throws with the key in the message. The strict readers chain required with a converter, the opt
 * readers use present instead, the Or readers add value_or on top of those, and the lenient
 * readers check the type themselves and never throw. The writers reject non-finite numbers and fix
 * the text forms of UUIDs and dates. parse, pretty and compact move between bytes and JSON values.
 */
#include "model/Json.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <cmath>

namespace Json {
namespace {

// Every read failure passes through here with the key and a Turkish problem text, so all messages
// share one shape.
[[noreturn]] void fail(const char* key, const char* problem)
{
    throw JsonError(QStringLiteral("JSON okunamadı: \"%1\" %2")
                        .arg(QString::fromUtf8(key), QString::fromUtf8(problem)));
}

// A present, non-null value, or nothing.
std::optional<QJsonValue> present(const QJsonObject& o, const char* key)
{
    // A missing key comes back as Undefined, so both a missing key and an explicit null count as
    // absent.
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    return v;
}

QJsonValue required(const QJsonObject& o, const char* key)
{
    auto v = present(o, key);
    if (!v)
        fail(key, "anahtarı eksik");
    return *v;
}

QString asString(const QJsonValue& v, const char* key)
{
    if (!v.isString())
        fail(key, "metin olmalı");
    return v.toString();
}

double asNumber(const QJsonValue& v, const char* key)
{
    if (!v.isDouble())
        fail(key, "sayı olmalı");
    return v.toDouble();
}

// toInteger rejects fractions, so 3.0 passes as 3 while 3.5 throws here.
qint64 asInteger(const QJsonValue& v, const char* key)
{
    auto i = toInteger(v);
    if (!i)
        fail(key, "tam sayı olmalı");
    return *i;
}

bool asBoolean(const QJsonValue& v, const char* key)
{
    if (!v.isBool())
        fail(key, "true/false olmalı");
    return v.toBool();
}

QUuid asUuid(const QJsonValue& v, const char* key)
{
    // The text must first pass parseUuid's shape check, not only QUuid's own parser.
    auto id = parseUuid(asString(v, key));
    if (!id)
        fail(key, "geçerli bir UUID değil");
    return *id;
}

std::optional<QDateTime> isoFromText(const QString& text)
{
    QDateTime d = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!d.isValid())
        return std::nullopt;
    // Converted to UTC, so a time written with an offset such as +03:00 reads back as the same
    // instant in UTC.
    return d.toUTC();
}

QDateTime asIsoDate(const QJsonValue& v, const char* key)
{
    auto d = isoFromText(asString(v, key));
    if (!d)
        fail(key, "geçerli bir ISO 8601 tarihi değil");
    return *d;
}

QDateTime asEpochDate(const QJsonValue& v, const char* key)
{
    const double secs = asNumber(v, key);
    // Seconds are rounded to whole milliseconds, e.g. 0.0016 s gives 2 ms. The bound of 8.64e15
    // ms, which is 100,000,000 days on either side of 1970, also rejects infinities and NaN.
    const double ms = std::round(secs * 1000.0);
    if (!std::isfinite(ms) || std::fabs(ms) > 8.64e15)
        fail(key, "geçerli bir tarih değil");
    return QDateTime::fromMSecsSinceEpoch(qint64(ms), Qt::UTC);
}

template <typename T, typename Conv>
std::optional<T> optional(const QJsonObject& o, const char* key, Conv conv)
{
    // Absent or null gives none, but a present value still goes through the strict converter, so a
    // wrong type throws.
    auto v = present(o, key);
    if (!v)
        return std::nullopt;
    return conv(*v, key);
}

} // namespace

std::optional<qint64> toInteger(const QJsonValue& v)
{
    if (!v.isDouble())
        return std::nullopt;
    // JSON numbers arrive as doubles, so 2.5 and 1e20 are refused while 42.0 gives 42.
    const double d = v.toDouble();
    // 2^63 itself is out of range; the exact value comes from toInteger so
    // large integers written by us keep every digit.
    if (!std::isfinite(d) || std::trunc(d) != d || d >= 9223372036854775808.0
        || d < -9223372036854775808.0)
        return std::nullopt;
    return v.toInteger(qint64(d));
}

std::optional<QUuid> parseUuid(const QString& text)
{
    // Accepts only the bare 36-character form, with hyphens at 8, 13, 18 and 23 and ASCII hex
    // digits everywhere else; braced text or text without hyphens is refused before QUuid sees it.
    if (text.size() != 36)
        return std::nullopt;
    for (int i = 0; i < 36; ++i) {
        const QChar c = text.at(i);
        const bool dash = (i == 8 || i == 13 || i == 18 || i == 23);
        if (dash ? c != u'-' : !std::isxdigit(static_cast<unsigned char>(c.toLatin1())) || c.unicode() > 127)
            return std::nullopt;
    }
    const QUuid id = QUuid::fromString(text);
    // A null QUuid is how a failed parse shows, so the one text whose correct parse is also null
    // is let through by name.
    if (id.isNull() && text != QStringLiteral("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return id;
}

// Also called with a description in place of a key, such as the list element or the document,
// which then appears in the message.
QJsonObject asObject(const QJsonValue& v, const char* what)
{
    if (!v.isObject())
        fail(what, "bir JSON nesnesi olmalı");
    return v.toObject();
}

QString string(const QJsonObject& o, const char* key) { return asString(required(o, key), key); }
double number(const QJsonObject& o, const char* key) { return asNumber(required(o, key), key); }
qint64 integer(const QJsonObject& o, const char* key) { return asInteger(required(o, key), key); }
bool boolean(const QJsonObject& o, const char* key) { return asBoolean(required(o, key), key); }
QJsonObject object(const QJsonObject& o, const char* key) { return asObject(required(o, key), key); }
QUuid uuid(const QJsonObject& o, const char* key) { return asUuid(required(o, key), key); }
QDateTime isoDate(const QJsonObject& o, const char* key) { return asIsoDate(required(o, key), key); }
QDateTime epochDate(const QJsonObject& o, const char* key) { return asEpochDate(required(o, key), key); }

QJsonArray array(const QJsonObject& o, const char* key)
{
    const QJsonValue v = required(o, key);
    if (!v.isArray())
        fail(key, "liste olmalı");
    return v.toArray();
}

std::optional<QString> optString(const QJsonObject& o, const char* key) { return optional<QString>(o, key, asString); }
std::optional<double> optNumber(const QJsonObject& o, const char* key) { return optional<double>(o, key, asNumber); }
std::optional<qint64> optInteger(const QJsonObject& o, const char* key) { return optional<qint64>(o, key, asInteger); }
std::optional<bool> optBoolean(const QJsonObject& o, const char* key) { return optional<bool>(o, key, asBoolean); }
std::optional<QUuid> optUuid(const QJsonObject& o, const char* key) { return optional<QUuid>(o, key, asUuid); }
std::optional<QDateTime> optIsoDate(const QJsonObject& o, const char* key) { return optional<QDateTime>(o, key, asIsoDate); }
std::optional<QDateTime> optEpochDate(const QJsonObject& o, const char* key) { return optional<QDateTime>(o, key, asEpochDate); }

// Tolerant readers: absent or null gives the fallback, but a present value of the wrong type still
// throws through the opt reader.
QString stringOr(const QJsonObject& o, const char* key, const QString& fallback) { return optString(o, key).value_or(fallback); }
double numberOr(const QJsonObject& o, const char* key, double fallback) { return optNumber(o, key).value_or(fallback); }
qint64 integerOr(const QJsonObject& o, const char* key, qint64 fallback) { return optInteger(o, key).value_or(fallback); }
bool booleanOr(const QJsonObject& o, const char* key, bool fallback) { return optBoolean(o, key).value_or(fallback); }

// Lenient readers never throw: absent, null and a wrong type all give the fallback, e.g. "level":
// "50" read with lenientInteger gives the fallback.
QString lenientString(const QJsonObject& o, const char* key, const QString& fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : fallback;
}

double lenientNumber(const QJsonObject& o, const char* key, double fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isDouble() ? v.toDouble() : fallback;
}

qint64 lenientInteger(const QJsonObject& o, const char* key, qint64 fallback)
{
    return toInteger(o.value(QLatin1String(key))).value_or(fallback);
}

bool lenientBoolean(const QJsonObject& o, const char* key, bool fallback)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isBool() ? v.toBool() : fallback;
}

std::optional<QDateTime> lenientIsoDate(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    // A string that does not parse as an ISO date gives none, just like a missing key.
    return v.isString() ? isoFromText(v.toString()) : std::nullopt;
}

QJsonValue number(double v)
{
    // NaN and infinity have no JSON form, so they throw here instead of being written.
    if (!std::isfinite(v))
        throw JsonError(QStringLiteral("JSON yazılamadı: sayı olmayan bir değer (%1)")
                            .arg(QString::number(v)));
    return QJsonValue(v);
}

QString uuidText(const QUuid& id)
{
    // Written in uppercase without braces, which parseUuid reads back because its check accepts
    // hex digits of either case.
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QString isoText(const QDateTime& d)
{
    // Written in UTC with Qt::ISODate, which carries no fractions of a second.
    return d.toUTC().toString(Qt::ISODate);
}

QJsonValue epochValue(const QDateTime& d)
{
    // Seconds since 1970 as a fractional number, e.g. 1500 ms becomes 1.5; asEpochDate rounds it
    // back to whole milliseconds.
    return QJsonValue(double(d.toMSecsSinceEpoch()) / 1000.0);
}

QJsonValue parse(const QByteArray& data)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(data, &err);
    // A syntax error throws with Qt's message and the byte offset where parsing stopped.
    if (err.error != QJsonParseError::NoError)
        throw JsonError(QStringLiteral("JSON okunamadı: %1 (konum %2)")
                            .arg(err.errorString())
                            .arg(err.offset));
    // An array or an object is accepted at the top level; parseObject then insists on an object.
    if (doc.isArray())
        return doc.array();
    return doc.object();
}

QJsonObject parseObject(const QByteArray& data)
{
    return asObject(parse(data), "belge");
}

QByteArray pretty(const QJsonValue& v)
{
    // QJsonObject keeps its keys sorted, so the output is in key order.
    return v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Indented)
                       : QJsonDocument(v.toObject()).toJson(QJsonDocument::Indented);
}

QByteArray compact(const QJsonValue& v)
{
    return v.isArray() ? QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact)
                       : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
}

} // namespace Json
