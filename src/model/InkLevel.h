#pragma once

#include <QJsonObject>
#include <QString>

// The fill state of one ink or other marker supply of a queue.
struct InkLevel {
    QString name;
    qint64 level = -1;  // percent; -1 when the queue reports none
    QString color;      // "#RRGGBB"; producers use "#888888" when none is reported

    const QString& id() const { return name; }

    QJsonObject toJson() const;
    static InkLevel fromJson(const QJsonObject& o); // strict

    bool operator==(const InkLevel&) const = default;
};

size_t qHash(const InkLevel& i, size_t seed = 0);
