#pragma once

// How the number fields show and read numbers: a decimal comma on screen,
// a comma or a point when typed, never the C library's current locale.

#include <QString>
#include <optional>

// Whole values as plain integers ("12", "-7", "0" for minus zero); others
// with two decimals rounded from the exact binary value, ties to even
// ("0,125" → "0,12", "2.675" → "2,67"). Not finite: "—".
QString fmtNumber(double value);

// Reads typed text: commas become points, spaces and tabs around it are
// ignored, and the rest must be one finite number in C syntax (sign, digits,
// point, exponent, or the hexadecimal form). Empty text reads as 0; partial
// or unusable text gives nothing.
std::optional<double> readNumberText(const QString& text);

// Nearest whole number, halves away from zero, held within the range of a
// signed 64-bit integer.
qint64 roundToInt64(double value);
