#pragma once

// Reading and writing helpers for the records' JSON forms.
//
// Three reading styles share these helpers:
//  - strict:   every required key present with the right type, else JsonError
//              (`string`, `number`, `integer`, …); optional keys read absent or
//              null as none but fail when present with another type (`opt…`);
//  - tolerant: absent or null gives the fallback, a wrong type fails (`…Or`);
//  - lenient:  absent, null or wrong type gives the fallback (`lenient…`).
// A list fails as a whole when one element fails (`list`).
// Writing a non-finite number fails: a null where a number belongs would make
// the record unreadable for ever.

#include "model/AppError.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace Json {

// strict
QString string(const QJsonObject& o, const char* key);
double number(const QJsonObject& o, const char* key);
qint64 integer(const QJsonObject& o, const char* key);
bool boolean(const QJsonObject& o, const char* key);
QJsonObject object(const QJsonObject& o, const char* key);
QJsonArray array(const QJsonObject& o, const char* key);
QUuid uuid(const QJsonObject& o, const char* key);
QDateTime isoDate(const QJsonObject& o, const char* key);
QDateTime epochDate(const QJsonObject& o, const char* key);

// strict optional: absent or null is none
std::optional<QString> optString(const QJsonObject& o, const char* key);
std::optional<double> optNumber(const QJsonObject& o, const char* key);
std::optional<qint64> optInteger(const QJsonObject& o, const char* key);
std::optional<bool> optBoolean(const QJsonObject& o, const char* key);
std::optional<QUuid> optUuid(const QJsonObject& o, const char* key);
std::optional<QDateTime> optIsoDate(const QJsonObject& o, const char* key);
std::optional<QDateTime> optEpochDate(const QJsonObject& o, const char* key);

// tolerant
QString stringOr(const QJsonObject& o, const char* key, const QString& fallback);
double numberOr(const QJsonObject& o, const char* key, double fallback);
qint64 integerOr(const QJsonObject& o, const char* key, qint64 fallback);
bool booleanOr(const QJsonObject& o, const char* key, bool fallback);

// lenient
QString lenientString(const QJsonObject& o, const char* key, const QString& fallback);
double lenientNumber(const QJsonObject& o, const char* key, double fallback);
qint64 lenientInteger(const QJsonObject& o, const char* key, qint64 fallback);
bool lenientBoolean(const QJsonObject& o, const char* key, bool fallback);
std::optional<QDateTime> lenientIsoDate(const QJsonObject& o, const char* key);

// Value converters, shared by the helpers above and by list elements.
std::optional<qint64> toInteger(const QJsonValue& v);
std::optional<QUuid> parseUuid(const QString& text);
QJsonObject asObject(const QJsonValue& v, const char* what);

// Decodes every element of a list with `decode(QJsonObject)`; any failure
// fails the whole list.
template <typename F>
auto list(const QJsonArray& a, F decode) -> QList<decltype(decode(QJsonObject{}))>
{
    QList<decltype(decode(QJsonObject{}))> out;
    out.reserve(a.size());
    for (const QJsonValue& v : a)
        out.append(decode(asObject(v, "liste öğesi")));
    return out;
}

// writing
QJsonValue number(double v);
QString uuidText(const QUuid& id);
QString isoText(const QDateTime& d);
QJsonValue epochValue(const QDateTime& d);

template <typename T, typename F>
QJsonArray array(const QList<T>& items, F encode)
{
    QJsonArray a;
    for (const T& item : items)
        a.append(encode(item));
    return a;
}

// documents
QJsonValue parse(const QByteArray& data);
QJsonObject parseObject(const QByteArray& data);
QByteArray pretty(const QJsonValue& v);
QByteArray compact(const QJsonValue& v);

} // namespace Json
