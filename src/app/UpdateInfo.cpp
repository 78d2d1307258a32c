/*
 * Converts an update manifest to and from JSON and builds the bytes its signature is checked
 * against.
 */
#include "app/UpdateInfo.h"

#include "model/Json.h"

QByteArray UpdateInfo::signedMessage() const
{
    // Fields joined by '|' in UTF-8 as version|url|sha256; changing their order or the separator
    // fails every existing signature.
    return version.toUtf8() + '|' + url.toUtf8() + '|' + sha256.toUtf8();
}

QJsonObject UpdateInfo::toJson() const
{
    return QJsonObject{
        {QStringLiteral("version"), version},
        {QStringLiteral("notes"), notes},
        {QStringLiteral("url"), url},
        {QStringLiteral("sha256"), sha256},
        {QStringLiteral("sig"), sig},
    };
}

UpdateInfo UpdateInfo::fromJson(const QJsonObject& o)
{
    UpdateInfo u;
    u.version = Json::string(o, "version");
    u.notes = Json::string(o, "notes");
    u.url = Json::string(o, "url");
    u.sha256 = Json::string(o, "sha256");
    u.sig = Json::string(o, "sig");
    return u;
}
