/*
 * Draws a button with its title at the left and a symbol tile against its right edge. The button
 * is drawn greyed when disabled and at reduced opacity while pressed. The constants fix the tile's
 * size, the gap before it and the symbol size.
 */
#include "ui/main/JobButton.h"

#include "ui/controls/TilePainter.h"
#include "ui/controls/Icons.h"
#include "ui/controls/T.h"

#include <QPainter>

namespace {
constexpr int kHeight = 30;
constexpr int kTileW = 46;
constexpr int kTileH = 24;
constexpr int kSpacing = 8;
constexpr int kSymbol = 17; // a bold symbol at 15 points
} // namespace

JobButton::JobButton(const QString& title, const QString& icon, const QColor& tint,
                     QWidget* parent)
    : QAbstractButton(parent), m_icon(icon), m_tint(tint)
{
    setText(title);
    setFont(T::font(11.5));
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
}

QSize JobButton::sizeHint() const
{
    // The hinted width is the title's width on one line plus the gap and the tile, so at that
    // width the title needs no shortening.
    const QRect text = fontMetrics().boundingRect(QRect(0, 0, 1000, kHeight), 0, this->text());
    return {text.width() + kSpacing + kTileW, kHeight};
}

// The minimum leaves room for the tile, the gap and 20 pixels of title.
QSize JobButton::minimumSizeHint() const { return {kTileW + kSpacing + 20, kHeight}; }

void JobButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    if (isDown())
        p.setOpacity(0.75);

    // The tile sits against the right edge, centred vertically and inset 0.4 pixels on every side,
    // half of the 0.8 passed to paintSymbolTile.
    const QRectF tile(width() - kTileW + 0.4, (height() - kTileH) / 2.0 + 0.4, kTileW - 0.8,
                      kTileH - 0.8);
    // The title gets only the width left of the tile, minus the gap. It is clamped to 0 when the
    // button is narrower than that.
    const QRect textRect(0, 0, std::max(0, int(tile.left()) - kSpacing), height());
    p.setPen(enabled ? T::text : withOpacity(T::sub, 0.5));
    p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text());

    paintSymbolTile(p, tile, colorFromHex(0xCDD1D6), 0.8,
                    Icons::make(m_icon, kSymbol, enabled ? m_tint : withOpacity(T::sub, 0.35), true), kSymbol);
}
