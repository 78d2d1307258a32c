/*
 * Turns slider values into text. The whole, tens and hundreds forms scale the value and round it
 * with "%.0f"; percent truncates instead.
 */
#include "ui/controls/SliderFormats.h"

#include <cmath>
#include <cstdio>

namespace SliderFormats {

namespace {

QString noDecimals(double v)
{
    char buffer[64];
    // "%.0f" prints no fraction digits, so no decimal separator ever appears.
    std::snprintf(buffer, sizeof buffer, "%.0f", v);
    return QString::fromLatin1(buffer);
}

} // namespace

QString whole(double v) { return noDecimals(v); }
QString hundreds(double v) { return noDecimals(v * 100); }
QString tens(double v) { return noDecimals(v * 10); }

QString percent(double v)
{
    // A small nudge so 0.7 × 100 = 69.999… still reads 70.
    const double scaled = v * 100;
    // The nudge goes away from zero in both signs: -0.7 gives -70.0000000009…, which truncates to
    // -70.
    const double cut = std::trunc(scaled + (scaled >= 0 ? 1e-9 : -1e-9));
    // Infinity or NaN prints a dash instead of being converted to an integer.
    return std::isfinite(cut) ? QString::number(qint64(cut)) + QLatin1Char('%') : QStringLiteral("—");
}

} // namespace SliderFormats
