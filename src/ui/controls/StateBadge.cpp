/*
 * Measures and paints an order state's badge. The badge is a rounded rectangle sized from the
 * state's title in an 11-pixel semibold font, filled with the state's colours and centred in a
 * given cell. The widget only passes its own rect to the static paint, so a widget and a table
 * cell look the same.
 */
#include "ui/controls/StateBadge.h"

#include "ui/controls/T.h"

#include <QPainter>
#include <QPainterPath>

StateBadge::StateBadge(OrderState state, QWidget* parent) : QWidget(parent), m_state(state)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void StateBadge::setState(OrderState state)
{
    if (state == m_state)
        return;
    m_state = state;
    // The width depends on the title, so the layout is told before the repaint.
    updateGeometry();
    update();
}

QSize StateBadge::badgeSize(OrderState state)
{
    const QFontMetrics fm(T::font(11, T::Weight::semibold));
    // Adds 12 pixels of horizontal padding (6 per side) and 2 pixels of vertical padding.
    return {fm.horizontalAdvance(state.title()) + 12, fm.height() + 2};
}

QSize StateBadge::sizeHint() const { return badgeSize(m_state); }

void StateBadge::paint(QPainter& p, const QRectF& cell, OrderState state)
{
    const auto colors = T::stateColor(state);
    const QSizeF size(badgeSize(state));
    // The badge is centred on the cell whatever the cell's size; a cell narrower than the badge is
    // overrun on both sides.
    const QRectF badge(QPointF(cell.center().x() - size.width() / 2,
                               cell.center().y() - size.height() / 2),
                       size);
    // save and restore leave the caller's font, pen and hints unchanged, which table delegates
    // rely on.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(badge, 3, 3);
    p.fillPath(shape, colors.background);
    p.setFont(T::font(11, T::Weight::semibold));
    p.setPen(colors.text);
    p.drawText(badge, Qt::AlignCenter, state.title());
    p.restore();
}

void StateBadge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paint(p, rect(), m_state);
}
