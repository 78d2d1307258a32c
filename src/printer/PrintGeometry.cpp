#include "printer/PrintGeometry.h"

#include "model/AppError.h"
#include "model/TextHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

// The only tolerance: how far a preset may exceed the roll or sheet and
// still be taken as fitting or matching it.
constexpr double kSlack = 0.6;

bool within(double v, double lo, double hi) { return std::isfinite(v) && v >= lo && v <= hi; }

[[noreturn]] void refuse(const Preset& p, const QString& rest) { throw AppError(p.name + rest); }

void checkPhotoArea(const Preset& p, const PrintGeometry& g)
{
    if (g.left + g.right >= g.pageW - 10 || g.top + g.bottom >= g.pageH - 10)
        refuse(p, QStringLiteral(": kenar boşlukları fotoğraf alanını bitiriyor."));
}

// Raised to `floor` when smaller or not a number.
double atLeast(double v, double floor) { return v >= floor ? v : floor; }

qint64 pixelCount(double mm, double dpi)
{
    const double v = mm / 25.4 * dpi;
    // Outside this range llround has no defined result.
    if (!std::isfinite(v) || std::fabs(v) >= 9.2e18)
        return 0;
    return std::llround(v);
}

} // namespace

PrintGeometry PrintGeometry::make(const Preset& p, double roll)
{
    if (!within(p.width, 50, 330) || !within(p.height, 50, 1000))
        refuse(p, QStringLiteral(": ölçü 50–330 × 50–1000 mm aralığında olmalı."));
    for (double border : {p.left, p.top, p.right, p.bottom}) {
        if (!within(border, -5, 100))
            refuse(p, QStringLiteral(": kenarlar −5 ile 100 mm arasında olmalı."));
    }

    const auto fits = [roll](double v) { return v <= roll + kSlack; };
    const auto matches = [roll](double v) { return std::fabs(v - roll) < kSlack; };

    // A preset whose length matches the roll lies across it when it may be
    // turned, unless its width matches too (a square stays as it is).
    bool turned;
    if (matches(p.height) && p.autoRotate
        && (!fits(p.width) || (!matches(p.width) && roll > p.width)))
        turned = true;
    else if (fits(p.width))
        turned = false;
    else if (fits(p.height) && p.autoRotate)
        turned = true;
    else
        refuse(p, QStringLiteral(" (") + fmtMM(p.width) + QStringLiteral(" mm) ") + fmtMM(roll)
                      + QStringLiteral(" mm ruloya uymuyor. Uygun rulo seçin veya fiziksel ruloyu değiştirin."));

    PrintGeometry g;
    if (turned) { // a quarter turn clockwise
        g = PrintGeometry{p.height, p.width, p.bottom, p.left, p.top, p.right, true};
    } else {
        g = PrintGeometry{p.width, p.height, p.left, p.top, p.right, p.bottom, false};
    }
    checkPhotoArea(p, g);
    return g;
}

PrintGeometry PrintGeometry::make(const Preset& p, double roll, const std::optional<PaperSize>& paper)
{
    if (!paper)
        return make(p, roll);
    const PaperSize& sheet = *paper;

    // The preset on its own, on the widest roll that passes the size check.
    make(p, 330);

    // The sheet follows the preset's orientation; the preset is never turned.
    const bool portrait = p.height >= p.width;
    PrintGeometry g;
    g.pageW = portrait ? sheet.width : sheet.height;
    g.pageH = portrait ? sheet.height : sheet.width;

    if (!(p.width <= g.pageW + kSlack && p.height <= g.pageH + kSlack))
        refuse(p, QStringLiteral(" (") + fmtMM(p.width) + QStringLiteral(" × ") + fmtMM(p.height)
                      + QStringLiteral(" mm) ") + sheet.label
                      + QStringLiteral(" kâğıda sığmıyor. Daha büyük kâğıt seçin."));

    const double ox = atLeast((g.pageW - p.width) / 2, 0);
    const double oy = atLeast((g.pageH - p.height) / 2, 0);

    double floorL = -3, floorT = -3, floorR = -3, floorB = -3;
    if (!sheet.borderless) {
        if (portrait) {
            floorL = sheet.marginL;
            floorT = sheet.marginT;
            floorR = sheet.marginR;
            floorB = sheet.marginB;
        } else { // the sheet turned a quarter clockwise
            floorL = sheet.marginB;
            floorT = sheet.marginL;
            floorR = sheet.marginT;
            floorB = sheet.marginR;
        }
    }
    g.left = atLeast(p.left + ox, floorL);
    g.top = atLeast(p.top + oy, floorT);
    g.right = atLeast(p.right + ox, floorR);
    g.bottom = atLeast(p.bottom + oy, floorB);

    checkPhotoArea(p, g);

    g.rotated = false;
    g.boxL = g.boxR = ox;
    g.boxT = g.boxB = oy;
    g.paper = sheet;
    return g;
}

QSizeF PrintGeometry::pagePoints() const
{
    return QSizeF(pageW / 25.4 * 72, pageH / 25.4 * 72);
}

std::pair<qint64, qint64> PrintGeometry::pixels(double dpi) const
{
    return {pixelCount(pageW, dpi), pixelCount(pageH, dpi)};
}
