#pragma once

#include <QString>

#include <climits>

// Longest name of one file on the usual Linux file systems, in bytes.
inline constexpr int kMaxFileNameBytes = 255;

// `name` cut to at most `maxChars` user-perceived characters and `maxBytes`
// bytes of UTF-8, never inside a character.
QString cutName(const QString& name, int maxChars, int maxBytes);

// `head` + `text` + `tail` as one file name: "/" and NUL in `text` become "-"
// so it cannot leave its folder, and `text` is cut to `maxChars` characters
// and to what the name limit leaves beside `head` and `tail`.
QString fileNameWith(const QString& head, QString text, const QString& tail, int maxChars = INT_MAX);
