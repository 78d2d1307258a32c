/*
 * Holds the colour and font helpers: alpha scaling, the application font built from a size and a
 * weight, and the background and text pair for each order state.
 */
#include "ui/controls/T.h"

#include <cmath>

QColor withOpacity(const QColor& c, double opacity)
{
    QColor out = c;
    // The alpha is multiplied: an alpha of 0.8 at opacity 0.5 gives 0.4, and an opaque colour
    // gives 0.5.
    out.setAlphaF(float(c.alphaF() * opacity));
    return out;
}

namespace T {

QFont font(double size, Weight weight)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    // The size is floored and then held at 1 or more: 11.5 becomes 11, and 0.4 becomes 1.
    f.setPixelSize(std::max(1, int(std::floor(size))));
    switch (weight) {
    case Weight::regular: f.setWeight(QFont::Normal); break;
    case Weight::medium: f.setWeight(QFont::Medium); break;
    case Weight::semibold: f.setWeight(QFont::DemiBold); break;
    case Weight::bold: f.setWeight(QFont::Bold); break;
    }
    return f;
}

StateColors stateColor(OrderState state)
{
    switch (state) {
    case OrderState::draft: return {colorFromHex(0xD5D8DC), text};
    case OrderState::ready: return {accentSoft, colorFromHex(0x0E3563)};
    // rendering and submitted share the same amber colours.
    case OrderState::rendering:
    case OrderState::submitted: return {colorFromHex(0xFFE3A6), warnText};
    case OrderState::paused: return {colorFromHex(0xE6D7F2), colorFromHex(0x3E1E5A)};
    case OrderState::completed: return {okBg, okText};
    case OrderState::cancelled: return {colorFromHex(0xE0E0E0), sub};
    // failed and uncertain share the same red colours.
    case OrderState::failed:
    case OrderState::uncertain: return {colorFromHex(0xF4C4BF), colorFromHex(0x5A100B)};
    }
    // Reached only for a value outside the listed enumerators; it falls back to the draft colours.
    return {colorFromHex(0xD5D8DC), text};
}

} // namespace T
