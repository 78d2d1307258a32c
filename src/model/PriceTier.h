#pragma once

#include <QJsonObject>
#include <QUuid>

// One row of the bulk tariff: from `minQty` sheets in the order on, every
// sheet costs `unitPrice`. The identity is never coded: each read makes a new one.
struct PriceTier {
    QUuid id = QUuid::createUuid();
    qint64 minQty = 0;
    double unitPrice = 0;

    QJsonObject toJson() const;
    static PriceTier fromJson(const QJsonObject& o); // strict

    bool operator==(const PriceTier&) const = default;
};

size_t qHash(const PriceTier& t, size_t seed = 0);
