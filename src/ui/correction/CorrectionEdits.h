#pragma once

// What the buttons of the correction window do to a correction, and the
// texts its controls show. No widgets: the window calls these and writes
// the result through its binding.

#include "model/Adjustments.h"
#include "model/Preset.h"

#include <QString>

namespace CorrectionEdits {

// Quarter turns: left adds 270, right 90, half 180, reduced modulo 360 with
// the sign of the sum. `zeroTurn` also undoes the fine angle.
Adjustments turned(Adjustments a, qint64 degrees);
Adjustments zeroTurn(Adjustments a);

// The nudge pad: 0.1 per press, held within −1 … 1 from the side moved to.
Adjustments nudged(Adjustments a, int dx, int dy);
Adjustments centred(Adjustments a);

// The zoom bar: 0.1 per press within 1 … 4; reset also centres.
Adjustments zoomedBy(Adjustments a, double step);
Adjustments zoomReset(Adjustments a);
// The zoom in whole percent, halves away from zero: 1.5 → "150%".
QString zoomPercent(double zoom);

// The three layout buttons and which one shows selected.
enum class Layout { fit, crop, templ };
Adjustments withLayout(Adjustments a, Layout layout);
bool layoutSelected(const Adjustments& a, Layout layout);

// The photo is placed whole: no crop, zoom or pan.
bool cropLocked(const Adjustments& a, const Preset& preset);
// Every colour and tone field neutral; crop and geometry kept.
Adjustments colorReset(const Adjustments& a);

// Slider value texts, always with a decimal point.
QString degrees(double v);       // "%+.1f°": 2.5 → "+2.5°"
QString signedHundreds(double v); // "%+.0f" of v × 100: 0.25 → "+25"
QString whole(double v);         // "%.0f"
QString signedWhole(double v);   // "%+.0f": 2 → "+2"
QString cutPercent(double v);    // integer part of v × 100, then "%": 0.29 → "28%"
QString tens(double v);          // "%.0f" of v × 10

// "Döndürme: 90° · Otomatik 90° açık".
QString rotationLine(const Adjustments& a, const Preset& preset);
// The note of the chosen mode while automatic correction is on, else the
// text saying how it is turned on.
QString modeNote(const Adjustments& a);

} // namespace CorrectionEdits
