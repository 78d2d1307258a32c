/*
 * Paints one preset row: fills it with the model's background colour, draws the size at the right,
 * then draws the name at the left in the width that remains, shortened with an ellipsis. Every row
 * asks for a fixed 200 × 24 size.
 */
#include "ui/editor/PresetRowDelegate.h"

#include "ui/editor/PresetListModel.h"
#include "ui/controls/T.h"

#include <QPainter>

void PresetRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    painter->save();
    painter->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QColor>());
    const QFont font = T::font(12);
    const QFontMetrics fm(font);
    painter->setFont(font);
    painter->setPen(T::text);
    const QRect inner = option.rect.adjusted(6, 0, -6, 0);
    const QString size = index.data(PresetListModel::sizeRole).toString();
    const int sizeW = fm.horizontalAdvance(size);
    painter->drawText(inner, Qt::AlignVCenter | Qt::AlignRight, size);
    // The name ends 8 pixels before the size, so a long name is elided instead of running under
    // it. For example, a 200-pixel row leaves 188 inside the margins, and a 40-pixel size leaves
    // 140 for the name.
    const QRect nameRect = inner.adjusted(0, 0, -(sizeW + 8), 0);
    painter->drawText(nameRect, Qt::AlignVCenter | Qt::AlignLeft,
                      fm.elidedText(index.data().toString(), Qt::ElideRight, nameRect.width()));
    painter->restore();
}

QSize PresetRowDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const { return {200, 24}; }
