#pragma once

#include "model/Adjustments.h"

#include <QJsonObject>
#include <QString>
#include <QUuid>

// One photo of an order. Build with designated initialisers:
// PhotoItem{.asset = "…", .originalName = "…"}.
struct PhotoItem {
    QUuid id = QUuid::createUuid();
    QString asset{};        // file name in the photo store
    QString originalName{}; // file name when added, with extension
    qint64 copies = 1;      // one sheet per copy
    qint64 pixelWidth = 0;
    qint64 pixelHeight = 0;
    Adjustments adjustments{};

    QJsonObject toJson() const;
    static PhotoItem fromJson(const QJsonObject& o); // strict; adjustments lenient

    bool operator==(const PhotoItem&) const = default;
};

size_t qHash(const PhotoItem& p, size_t seed = 0);
