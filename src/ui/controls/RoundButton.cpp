/*
 * Draws a filled circle with a dark ring and a centred title. The button is dimmed when disabled
 * and faded to 0.8 opacity while pressed. Clicks count only inside the circle.
 */
#include "ui/controls/RoundButton.h"

#include "ui/controls/T.h"

#include <QPainter>

RoundButton::RoundButton(const QString& title, const QColor& color, int size, QWidget* parent)
    : QAbstractButton(parent), m_color(color), m_size(size)
{
    setText(title);
    setFont(T::font(titleSize(size), T::Weight::medium));
    setFixedSize(size, size);
    setFocusPolicy(Qt::TabFocus);
}

void RoundButton::setColor(const QColor& color)
{
    m_color = color;
    update();
}

bool RoundButton::hitButton(const QPoint& pos) const
{
    const QPointF d = QPointF(pos) - QRectF(rect()).center();
    // A click is inside when its squared distance from the centre is at most the squared radius.
    // For size 86, radius² is 1849; the corner (0,0) has d² = 3698, so it misses.
    return d.x() * d.x() + d.y() * d.y() <= m_size * m_size / 4.0;
}

void RoundButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool enabled = isEnabled();
    if (isDown())
        p.setOpacity(0.8);
    // The 0.75 inset keeps the 1.5-pixel ring inside the widget.
    const QRectF circle = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    p.setPen(Qt::NoPen);
    // The fill is drawn first with no pen, then the ring on top with no brush.
    p.setBrush(enabled ? m_color : withOpacity(m_color, 0.45));
    p.drawEllipse(circle);
    p.setPen(QPen(colorFromHex(0x5A6170), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle);
    p.setPen(enabled ? QColor(Qt::white) : withOpacity(Qt::white, 0.6));
    p.drawText(rect(), Qt::AlignCenter, text());
}
