#pragma once

#include "model/Adjustments.h"

#include <QJsonObject>
#include <QString>
#include <QUuid>

// One named entry of the correction library (corrections.json).
// Build with designated initialisers: CorrectionPreset{.name = "Portre"}.
struct CorrectionPreset {
    QUuid id = QUuid::createUuid();
    QString name{};
    bool favorite = false;
    Adjustments adjustments{};

    QJsonObject toJson() const;
    static CorrectionPreset fromJson(const QJsonObject& o); // strict

    bool operator==(const CorrectionPreset&) const = default;
};

size_t qHash(const CorrectionPreset& p, size_t seed = 0);
