#pragma once

#include <QJsonObject>
#include <QUuid>

// One row of the package tariff: `total` for exactly `photos` prints of one
// photo. The identity is never coded: each read makes a new one.
struct PackagePrice {
    QUuid id = QUuid::createUuid();
    qint64 photos = 0;
    double total = 0;

    QJsonObject toJson() const;
    static PackagePrice fromJson(const QJsonObject& o); // strict

    bool operator==(const PackagePrice&) const = default;
};

size_t qHash(const PackagePrice& p, size_t seed = 0);
