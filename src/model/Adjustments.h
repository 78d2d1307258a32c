#pragma once

#include "model/CorrectionMode.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The correction and framing of one photo. Values are not bounded here: the
// editors produce them and the renderer bounds what it uses.
struct Adjustments {
    // colour group
    qint64 y = 0;           // yellow step; positive reduces yellow
    qint64 m = 0;           // magenta step
    qint64 c = 0;           // cyan step
    qint64 d = 0;           // density step; positive darkens
    double brightness = 0.0;
    double contrast = 0.0;
    double saturation = 0.0;
    double sharpness = 0.0; // added to the preset's own sharpness
    bool blackWhite = false;
    bool sepia = false;
    bool isAuto = false;    // JSON "auto": automatic scene correction on
    double autoStrength = 0.7;
    // framing group
    qint64 rotation = 0;    // degrees, quarter turns = rotation / 90
    double zoom = 1.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
    bool fit = false;
    bool isTemplate = false; // JSON "template": a finished layout, never cropped
    // colour group (continued)
    QString mode = QStringLiteral("standard"); // raw value of a CorrectionMode, kept as stored
    qint64 level = 0;
    double noise = 0.0;
    double smoothSkin = 0.0;
    // framing group (continued)
    double straighten = 0.0; // degrees

    // No colour change: steps, tone and automatic correction all off.
    bool isNeutralColor() const;

    // 0 colour, 1 black and white, 2 sepia (sepia wins when both flags are set).
    int tone() const;
    // 1 and 2 select that tone; any other value clears both flags.
    void setTone(int value);

    // The stored mode, or `standard` when the text names no mode.
    CorrectionMode correctionMode() const;

    QJsonObject toJson() const;                         // all 23 keys; throws JsonError on non-finite numbers
    static Adjustments fromJson(const QJsonObject& o);  // lenient: never fails
    static Adjustments fromJson(const QJsonValue& v);   // JsonError unless an object

    bool operator==(const Adjustments&) const = default;
};

size_t qHash(const Adjustments& a, size_t seed = 0);
