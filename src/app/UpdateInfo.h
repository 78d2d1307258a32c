#pragma once

#include <QJsonObject>
#include <QString>

// One update manifest as the maker's server publishes it.
struct UpdateInfo {
    QString version;  // dot-separated numbers of the offered release
    QString notes;    // release notes shown before installing
    QString url;      // address of the update archive
    QString sha256;   // 64 lower-case hex digits of the archive
    QString sig;      // base64url Ed25519 signature of "version|url|sha256"

    // The exact bytes the signature covers.
    QByteArray signedMessage() const;

    QJsonObject toJson() const;
    // Every key required and a string; other keys are ignored. Throws JsonError.
    static UpdateInfo fromJson(const QJsonObject& o);

    bool operator==(const UpdateInfo&) const = default;
};
