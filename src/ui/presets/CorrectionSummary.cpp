/*
 * Builds the texts the correction list shows: a step line for the four colour channels plus
 * sharpness, and the automatic-correction label.
 */
#include "ui/presets/CorrectionSummary.h"

#include "ui/controls/SliderFormats.h"

#include <cmath>

namespace CorrectionSummary {

namespace {

QString step(qint64 v)
{
    // Zero shows as N and positive values get an explicit plus, e.g. 2 → "+2" and -1 → "-1".
    if (v == 0)
        return QStringLiteral("N");
    return (v > 0 ? QStringLiteral("+") : QString()) + QString::number(v);
}

} // namespace

QString summary(const Adjustments& a)
{
    // Truncates toward zero, e.g. 2.9 → 2 and -2.9 → -2; a NaN or infinite sharpness shows 0
    // instead of being converted to qint64.
    const double s = std::trunc(a.sharpness);
    const QString sharp = std::isfinite(s) ? QString::number(qint64(s)) : QStringLiteral("0");
    return QStringLiteral("Y:%1 M:%2 C:%3 D:%4 Sharpness:%5")
        .arg(step(a.y), step(a.m), step(a.c), step(a.d), sharp);
}

QString autoText(const Adjustments& a)
{
    return a.isAuto ? QStringLiteral("Auto ") + SliderFormats::percent(a.autoStrength) : QStringLiteral("Auto —");
}

} // namespace CorrectionSummary
