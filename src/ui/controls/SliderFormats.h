#pragma once

// The value texts of the correction sliders, with a decimal point.

#include <QString>

namespace SliderFormats {

QString whole(double v);    // "%.0f": 3 → "3"
QString hundreds(double v); // "%.0f" of v × 100: −0.05 → "-5"
QString percent(double v);  // v × 100 cut toward zero, then "%": 0.7 → "70%"
QString tens(double v);     // "%.0f" of v × 10: 0.3 → "3"

} // namespace SliderFormats
