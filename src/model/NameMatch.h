#pragma once

#include <QString>

// Preset and correction names are matched as the user sees them: a name
// typed with a decomposed letter ("e" + U+0301) is the same name as one
// with the composed letter.
QString nameKey(const QString& name); // NFC form
bool sameName(const QString& a, const QString& b);
