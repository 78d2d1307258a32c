/*
 * A fixed-size button that paints its title centred at the top and a gradient tile with a tinted
 * symbol below. A disabled tile greys both, and a pressed tile fades to 0.75 opacity. sizeHint and
 * paintEvent share the font height, gap and tile constants, so the tile lands in the space the
 * hint reserved.
 */
#include "ui/controls/ToolTile.h"

#include "ui/controls/TilePainter.h"
#include "ui/controls/Icons.h"

#include <QPainter>

namespace {
constexpr int kColumn = 80;
constexpr int kTileW = 70;
constexpr int kTileH = 32;
constexpr int kGap = 3;
constexpr int kSymbol = 22; // the symbol drawn at 19 points stands about this tall
} // namespace

ToolTile::ToolTile(const QString& title, const QString& icon, const QColor& tint,
                   QWidget* parent)
    : QAbstractButton(parent), m_icon(icon), m_tint(tint)
{
    setText(title);
    setFont(T::font(11.5));
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ToolTile::setIcon(const QString& icon)
{
    m_icon = icon;
    update();
}

void ToolTile::setTint(const QColor& tint)
{
    m_tint = tint;
    update();
}

QSize ToolTile::sizeHint() const
{
    // A title wider than the column is shown whole: the tile grows with it.
    const QFontMetrics fm(font());
    // Width is at least 80; a title 95 pixels wide gives 97. Height is the font height plus 3,
    // plus 32, plus 1.
    return {std::max(kColumn, fm.horizontalAdvance(text()) + 2), fm.height() + kGap + kTileH + 1};
}

void ToolTile::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    if (isDown())
        p.setOpacity(0.75);
    const QFontMetrics fm(font());
    p.setPen(enabled ? T::text : withOpacity(T::sub, 0.5));
    p.drawText(QRect(0, 0, width(), fm.height()), Qt::AlignHCenter | Qt::AlignTop, text());

    // The half-pixel offset and the 1-pixel shrink put the 1-pixel outline on whole pixels. In an
    // 80-wide tile, x is 5.5 and the width is 69.
    const QRectF tile((width() - kTileW) / 2.0 + 0.5, fm.height() + kGap + 0.5, kTileW - 1,
                      kTileH - 1);
    // The symbol is made on each paint: 22 points in the tint, or T::sub at 0.4 alpha when
    // disabled.
    paintSymbolTile(p, tile, colorFromHex(0xC4C9CF), 1,
                    Icons::make(m_icon, kSymbol, enabled ? m_tint : withOpacity(T::sub, 0.4)), kSymbol);
}
