#pragma once

#include <QJsonObject>
#include <QString>

// One sheet size a driver or the simulator offers, or one the user added.
struct PaperSize {
    QString name;   // page-size keyword; "Custom." prefix for the user's own
    QString label;
    double width = 0;   // mm, the shorter side for a driver's paper
    double height = 0;  // mm
    double marginL = 0;
    double marginT = 0;
    double marginR = 0;
    double marginB = 0;
    bool borderless = false;
    bool custom = false;

    const QString& id() const { return name; }
    QString sizeText() const;

    QJsonObject toJson() const;
    static PaperSize fromJson(const QJsonObject& o); // strict

    bool operator==(const PaperSize&) const = default;
};

size_t qHash(const PaperSize& p, size_t seed = 0);
