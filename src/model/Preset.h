#pragma once

#include "model/Adjustments.h"
#include "model/PackagePrice.h"
#include "model/PriceTier.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <array>
#include <optional>

// How one kind of print is made and sold. An order keeps its own copy.
// The first four fields are required: Preset{id, name, width, height} gives
// every other field its initial value.
struct Preset {
    qint64 id = 0;
    QString name{};
    double width = 0;       // mm
    double height = 0;      // mm
    double left = -1;       // mm; negative runs past the paper edge
    double top = -1;
    double right = -1;
    double bottom = -1;
    qint64 quality = 1;     // 1 standard, 2 or more high
    QString media = QStringLiteral("Glossy"); // normally a Media raw value, kept as stored
    double sharpness = 0;
    bool favorite = false;
    bool isDefault = false;
    double price = 0;
    double cost = 0;
    qint64 secondsPerPrint = 60;
    bool autoRotate = true;
    QString layout = QStringLiteral("Crop"); // only "Fit" means fit
    bool autoCorrect = false;
    double autoStrength = 0.7;
    qint64 photosPerSheet = 1;
    QList<PriceTier> tiers{};
    QList<PackagePrice> packages{};
    std::optional<QString> correctionName{};
    bool isTemplate = false; // JSON "template"
    Adjustments initial{};

    // A negative border lets the picture run past that paper edge.
    bool isBorderless() const { return left < 0 || top < 0 || right < 0 || bottom < 0; }

    QString sizeText() const;    // "102 × 152 mm"
    QString borderText() const;  // left; top; right; bottom
    QString qualityText() const; // "Standart" / "Yüksek"
    QString mediaText() const;   // the Media title, else the stored text

    QJsonObject toJson() const;
    // Tolerant: id, name, width and height required; other keys missing or
    // null take their initial value, mistyped ones fail; a bad "initial"
    // gives the neutral correction. Throws JsonError.
    static Preset fromJson(const QJsonObject& o);

    bool operator==(const Preset&) const = default;
};

size_t qHash(const Preset& p, size_t seed = 0);

// The roll widths in mm that the status bar offers.
inline constexpr std::array<double, 6> rollWidths{89, 102, 127, 152, 203, 210};
