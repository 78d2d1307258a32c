/*
 * Paints one cell of the order table. The background depends on selection and row parity; the
 * Status column gets a state badge, and any other column its display text, shrunk or cut to fit.
 * The row height comes from sizeHint.
 */
#include "ui/main/OrderRow.h"

#include "model/OrderState.h"
#include "ui/main/OrderTableModel.h"
#include "ui/controls/StateBadge.h"
#include "ui/controls/T.h"

#include <QPainter>

QColor OrderRow::background(int row, bool selected)
{
    if (selected)
        return T::accent;
    // Selection takes precedence; otherwise odd rows take the alternate colour, so row 0 is plain
    // and row 1 alternate.
    return row % 2 == 1 ? T::rowAlt : T::table;
}

void OrderRow::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const bool selected = index.data(OrderTableModel::SelectedRole).toBool();
    const QRect cell = option.rect;
    p->fillRect(cell, background(index.row(), selected));
    // The Status column is recognised by its header text, and it draws only the badge.
    if (index.model()->headerData(index.column(), Qt::Horizontal).toString() == QLatin1String("Status")) {
        const auto state = OrderState::Value(index.data(OrderTableModel::StateRole).toInt());
        StateBadge::paint(*p, cell, state);
        return;
    }
    const auto align = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
    const QRect inner = (align & Qt::AlignLeft) ? cell.adjusted(kInset, 0, -2, 0) : cell;
    p->save();
    // A short value a little too wide for its fixed column (the dates)
    // steps down a size before it is cut off; names are cut off.
    const QString full = index.data().toString();
    QFont font = T::font(12);
    // Only centred or right-aligned text shrinks, from 12 to 11 and then to 10 at the smallest;
    // text still too wide after that is elided.
    for (int size = 11; !(align & Qt::AlignLeft) && size >= 10 && QFontMetrics(font).horizontalAdvance(full) > inner.width();
         --size)
        font = T::font(size);
    p->setFont(font);
    p->setPen(selected ? QColor(Qt::white) : T::text);
    const QString text = QFontMetrics(font).elidedText(full, Qt::ElideRight, inner.width());
    p->drawText(inner, int(align), text);
    p->restore();
}

QSize OrderRow::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return {0, kHeight}; }
