#pragma once

// The application's palette: every window takes its colours from here, so a
// window built anywhere matches the others.

#include "model/OrderState.h"

#include <QColor>
#include <QFont>
#include <cstdint>

// A colour from a packed 0xRRGGBB number; the top byte is ignored.
constexpr QColor colorFromHex(std::uint32_t hex)
{
    return QColor(int((hex >> 16) & 0xFF), int((hex >> 8) & 0xFF), int(hex & 0xFF));
}

// The same colour at opacity `opacity` (its alpha multiplied).
QColor withOpacity(const QColor& c, double opacity);

namespace T {

inline constexpr QColor bg = colorFromHex(0xC2C6CB);
inline constexpr QColor group = colorFromHex(0xDADDE1);
inline constexpr QColor panel = colorFromHex(0xE1E4E7);
inline constexpr QColor field = colorFromHex(0xFFFFFF);
inline constexpr QColor fieldOff = colorFromHex(0xECEEF0);
inline constexpr QColor table = colorFromHex(0xF4F5F6);
inline constexpr QColor rowAlt = colorFromHex(0xE9EBED);
inline constexpr QColor header = colorFromHex(0xE6E8EB);
inline constexpr QColor stroke = colorFromHex(0x8E959C);
inline constexpr QColor line = colorFromHex(0xB3B8BE);
inline constexpr QColor text = colorFromHex(0x15191E);
inline constexpr QColor sub = colorFromHex(0x3F4750);
inline constexpr QColor accent = colorFromHex(0x1F5FB0);
inline constexpr QColor accentSoft = colorFromHex(0xC9DCF3);
inline constexpr QColor navy = colorFromHex(0x1B2DB0);
inline constexpr QColor go = colorFromHex(0x1E7F45);
inline constexpr QColor stop = colorFromHex(0xB3261E);
inline constexpr QColor alert = colorFromHex(0xB3261E);
inline constexpr QColor warnBg = colorFromHex(0xF3D57C);
inline constexpr QColor warnText = colorFromHex(0x3B2C00);
inline constexpr QColor okBg = colorFromHex(0xCDE8D5);
inline constexpr QColor okText = colorFromHex(0x113D21);

enum class Weight { regular, medium, semibold, bold };

// The application font at `size` logical pixels. Fractional sizes round
// down (11.5 → 11): the widths around them were laid out for a narrower
// face than DejaVu Sans.
QFont font(double size, Weight weight = Weight::regular);

struct StateColors {
    QColor background;
    QColor text;
};

// Badge colours of an order state.
StateColors stateColor(OrderState state);

} // namespace T
