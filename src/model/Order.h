#pragma once

#include "model/OrderState.h"
#include "model/PaperSize.h"
#include "model/PhotoItem.h"
#include "model/Preset.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One customer's photos printed with one preset. `id` and `preset` must be
// given; build with designated initialisers: Order{.id = "0000000042", .preset = p}.
struct Order {
    QString id{};           // ten-digit order number
    QDateTime created = QDateTime::currentDateTimeUtc();
    std::optional<QDateTime> approvedAt{};
    std::optional<QDateTime> completedAt{};
    std::optional<QDateTime> deliveryDate{};
    OrderState state = OrderState::draft;
    QString customer{};
    QString company{};
    QString phone{};
    QString comment{};
    Preset preset{};        // a copy, not a reference into the preset list
    double rollWidth = 152; // mm
    std::optional<PaperSize> paper{}; // the sheet paper; none for a roll
    QList<PhotoItem> photos{};
    std::optional<double> manualPrice{};
    double discount = 0;
    double sale = 0;
    double cost = 0;
    bool priced = false;
    bool paid = false;
    double queuePos = 0;
    std::optional<qint64> jobID{};
    QString printer{};
    QString message{};
    qint64 printedSheets = 0;
    std::optional<QString> reprintOf{};

    // Sum of the photos' copies, negative copies counting as 0.
    qint64 totalSheets() const;
    // "customer · company" of the non-empty ones, else the first photo's
    // name, else the id.
    QString displayName() const;
    // The same from those parts alone (no first photo: nothing).
    static QString displayName(const QString& customer, const QString& company,
                               const std::optional<QString>& firstPhotoName, const QString& id);
    // id, customer, company, phone, comment, preset name and photo names,
    // joined by single spaces, unfolded.
    QString searchWords() const;

    // The archive snapshot form: dates as seconds since 1970, optional keys
    // left out when empty. Throws JsonError on non-finite numbers.
    QJsonObject toJson() const;
    static Order fromJson(const QJsonObject& o); // strict

    bool operator==(const Order&) const = default;
};

size_t qHash(const Order& o, size_t seed = 0);
