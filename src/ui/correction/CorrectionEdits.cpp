/*
 * Implements the edits and value texts behind the correction controls. Each edit takes Adjustments
 * by value, changes a few fields and returns the copy, so the caller decides when to write it
 * back. The number texts share fixed(), so a non-finite value shows as a dash in every one of
 * them.
 */
#include "ui/correction/CorrectionEdits.h"

#include "app/CopyColor.h"
#include "model/CorrectionMode.h"
#include "render/PageLayout.h"

#include <algorithm>
#include <cmath>
#include <charconv>

namespace CorrectionEdits {

namespace {

// printf's "%.Nf" (with "+" when `sign`) without the C locale's decimal
// separator: std::to_chars rounds the same way and always writes a point.
QString fixed(double v, int decimals, bool sign)
{
    if (!std::isfinite(v))
        return QStringLiteral("—");
    char buffer[64];
    char* at = buffer;
    // Only values without the sign bit get '+'; negative values already receive '-' from to_chars.
    // For example, fixed(2.5, 1, true) gives "+2.5".
    if (sign && !std::signbit(v))
        *at++ = '+';
    const auto end = std::to_chars(at, buffer + sizeof buffer, v, std::chars_format::fixed, decimals).ptr;
    return QString::fromLatin1(buffer, int(end - buffer));
}

} // namespace

Adjustments turned(Adjustments a, qint64 degrees)
{
    // For example, a rotation of 270 turned by 270 gives 540, which is stored as 180.
    a.rotation = (a.rotation + degrees) % 360;
    return a;
}

Adjustments zeroTurn(Adjustments a)
{
    a.rotation = 0;
    a.straighten = 0;
    return a;
}

Adjustments nudged(Adjustments a, int dx, int dy)
{
    // Each axis clamps only on the side it moves toward: 0.95 + 0.1 becomes 1.0.
    if (dx > 0)
        a.offsetX = std::min(a.offsetX + 0.1, 1.0);
    else if (dx < 0)
        a.offsetX = std::max(a.offsetX - 0.1, -1.0);
    if (dy > 0)
        a.offsetY = std::min(a.offsetY + 0.1, 1.0);
    else if (dy < 0)
        a.offsetY = std::max(a.offsetY - 0.1, -1.0);
    return a;
}

Adjustments centred(Adjustments a)
{
    a.offsetX = 0;
    a.offsetY = 0;
    return a;
}

Adjustments zoomedBy(Adjustments a, double step)
{
    // For example, 1.05 − 0.1 stops at 1.0, and 3.95 + 0.1 stops at 4.0.
    a.zoom = step < 0 ? std::max(a.zoom + step, 1.0) : std::min(a.zoom + step, 4.0);
    return a;
}

Adjustments zoomReset(Adjustments a)
{
    a.zoom = 1;
    return centred(a);
}

QString zoomPercent(double zoom)
{
    // A non-finite zoom gives a dash instead of being converted to qint64.
    const double r = std::round(zoom * 100);
    return std::isfinite(r) ? QString::number(qint64(r)) + QLatin1Char('%') : QStringLiteral("—");
}

Adjustments withLayout(Adjustments a, Layout layout)
{
    switch (layout) {
    case Layout::fit:
        a.fit = true;
        a.isTemplate = false;
        break;
    case Layout::crop:
        a.fit = false;
        a.isTemplate = false;
        break;
    case Layout::templ:
        // Template leaves fit as it was; layoutSelected then shows only the template button.
        a.isTemplate = true;
        break;
    }
    return a;
}

bool layoutSelected(const Adjustments& a, Layout layout)
{
    switch (layout) {
    case Layout::fit:
        return a.fit && !a.isTemplate;
    case Layout::crop:
        return !a.fit && !a.isTemplate;
    case Layout::templ:
        return a.isTemplate;
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

bool cropLocked(const Adjustments& a, const Preset& preset) { return PageLayout::fitMode(a, preset); }

Adjustments colorReset(const Adjustments& a) { return copyColor(Adjustments(), a); }

QString degrees(double v) { return fixed(v, 1, true) + QChar(0x00B0); }
QString signedHundreds(double v) { return fixed(v * 100, 0, true); }
QString whole(double v) { return fixed(v, 0, false); }
QString signedWhole(double v) { return fixed(v, 0, true); }
QString tens(double v) { return fixed(v * 10, 0, false); }

QString cutPercent(double v)
{
    // Truncates rather than rounds: 0.999 gives "99%".
    const double cut = std::trunc(v * 100);
    return std::isfinite(cut) ? QString::number(qint64(cut)) + QLatin1Char('%') : QStringLiteral("—");
}

QString rotationLine(const Adjustments& a, const Preset& preset)
{
    return QStringLiteral("Döndürme: ") + QString::number(a.rotation) + QStringLiteral("° · Otomatik 90° ")
           + (preset.autoRotate ? QStringLiteral("açık") : QStringLiteral("kapalı"));
}

QString modeNote(const Adjustments& a)
{
    if (!a.isAuto)
        return QStringLiteral("Otomatik düzeltme kapalı. Bir mod seçmek veya Seviye / Etki'yi değiştirmek açar.");
    return a.correctionMode().note();
}

} // namespace CorrectionEdits
