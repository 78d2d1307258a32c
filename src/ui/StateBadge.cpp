/*
 * Paints an order state's title in a small rounded box sized to that title, centred in whatever
 * room the layout gives, and re-lays out and repaints when the state changes.
 */
#include "ui/StateBadge.h"

#include "ui/T.h"

#include <QPainter>
#include <QPainterPath>

StateBadge::StateBadge(OrderState state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setFont(T::font(11, T::Weight::semibold));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StateBadge::setState(OrderState state)
{
    // An unchanged state skips both the layout pass and the repaint.
    if (state == m_state)
        return;
    m_state = state;
    // The size hint depends on the title, so the layout must ask for it again before the repaint.
    updateGeometry();
    update();
}

QSize StateBadge::sizeHint() const
{
    const QFontMetrics fm(font());
    // Six pixels beside the title on each side and one above and below; e.g. a 50-pixel title
    // gives a 62-pixel-wide box.
    return {fm.horizontalAdvance(m_state.title()) + 12, fm.height() + 2};
}

void StateBadge::paintEvent(QPaintEvent*)
{
    const auto colors = T::stateColor(m_state);
    const QSize hint = sizeHint();
    // Drawn at its own size, centred, when a layout gives it more room.
    const QRectF badge(QPointF((width() - hint.width()) / 2.0, (height() - hint.height()) / 2.0),
                       QSizeF(hint));
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(badge, 3, 3);
    p.fillPath(shape, colors.background);
    p.setPen(colors.text);
    p.drawText(badge, Qt::AlignCenter, m_state.title());
}
