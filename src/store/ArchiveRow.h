#pragma once

// One order as a list of search results shows it: the few fields of a row,
// read from the archive without decoding the whole order.

#include "model/OrderState.h"

#include <QDateTime>
#include <QString>

struct ArchiveRow {
    QString id{};
    QDateTime created{};
    OrderState state = OrderState::draft;
    QString customer{};
    QString company{};
    QString presetName{};
    qint64 sheets = 0;         // Order::totalSheets
    double sale = 0;
    bool hasPrice = false;     // priced, or a manual price
    QString firstAsset{};      // of the first photo; empty without photos
    QString firstName{};       // the first photo's original name

    // As Order::displayName.
    QString displayName() const;

    bool operator==(const ArchiveRow&) const = default;
};
