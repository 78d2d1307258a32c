#pragma once

#include "model/PaperSize.h"
#include "model/Preset.h"

#include <QSizeF>
#include <QtGlobal>
#include <optional>
#include <utility>

// Resolution of the print raster in dots per inch; every print page is
// rendered at it.
inline constexpr double printDPI = 360;

// A preset laid out on what the printer really prints: a page across the
// mounted roll, or one sheet paper. Lengths in mm.
struct PrintGeometry {
    double pageW = 0; // across the roll, or across the sheet
    double pageH = 0; // along the roll (cut length), or down the sheet
    // Page edge to photo area; negative runs the photo past the edge.
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    bool rotated = false; // the preset was turned a quarter to fit the roll
    // On a sheet: sheet edge to the preset-size box centred on it.
    double boxL = 0;
    double boxT = 0;
    double boxR = 0;
    double boxB = 0;
    std::optional<PaperSize> paper; // absent on a roll

    PrintGeometry() = default;
    PrintGeometry(double pageW, double pageH, double left, double top, double right, double bottom,
                  bool rotated, double boxL = 0, double boxT = 0, double boxR = 0, double boxB = 0,
                  std::optional<PaperSize> paper = std::nullopt)
        : pageW(pageW), pageH(pageH), left(left), top(top), right(right), bottom(bottom),
          rotated(rotated), boxL(boxL), boxT(boxT), boxR(boxR), boxB(boxB), paper(std::move(paper))
    {
    }

    // The preset on a roll `roll` mm wide; throws AppError when it cannot be
    // printed there.
    static PrintGeometry make(const Preset& preset, double roll);
    // With a paper: the preset on that sheet (the roll plays no part);
    // without: exactly the roll maker.
    static PrintGeometry make(const Preset& preset, double roll,
                              const std::optional<PaperSize>& paper);

    // Page size in PostScript points.
    QSizeF pagePoints() const;
    // Page size in whole pixels at `dpi`, halves away from zero. A resolution
    // that gives no representable count yields 0 for that side.
    std::pair<qint64, qint64> pixels(double dpi) const;

    bool operator==(const PrintGeometry&) const = default;
};
