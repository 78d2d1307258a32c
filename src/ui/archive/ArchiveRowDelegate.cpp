/*
 * Paints each archive row by hand from the model's roles: a background, a thumbnail or photo
 * symbol at the left, the state badge at the right and two elided text lines between them. Rows
 * have a fixed height of kRowHeight and take the view's width.
 */
#include "ui/archive/ArchiveRowDelegate.h"

#include "ui/archive/ArchiveListModel.h"
#include "ui/controls/Icons.h"
#include "ui/controls/StateBadge.h"
#include "ui/controls/T.h"

#include <QPainter>

namespace {

constexpr int kPad = 6;
constexpr int kGap = 8;

} // namespace

QSize ArchiveRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // A zero width before layout falls back to 400, so the hint is never empty.
    return {option.rect.width() > 0 ? option.rect.width() : 400, kRowHeight};
}

void ArchiveRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect r = option.rect;
    const bool selected = index.data(ArchiveListModel::SelectedRole).toBool();
    p->save();
    // A selected row takes one fill; the others alternate by row parity, so rows 1, 3 and 5 differ
    // from rows 0, 2 and 4.
    p->fillRect(r, selected ? T::accent : (index.row() % 2 == 1 ? T::table : T::field));

    // Thumbnail: filled and cut to its frame, else the photo symbol.
    const QRect thumb(r.left() + kPad, r.top() + (r.height() - kThumbSize.height()) / 2, kThumbSize.width(),
                      kThumbSize.height());
    const QImage image = index.data(Qt::DecorationRole).value<QImage>();
    if (!image.isNull()) {
        // KeepAspectRatioByExpanding covers the whole frame and the clip trims the overflow; e.g.
        // a 4:3 photo in a square frame loses its left and right edges.
        const QSizeF filled = QSizeF(image.size()).scaled(QSizeF(kThumbSize), Qt::KeepAspectRatioByExpanding);
        const QRectF target(QPointF(thumb.center().x() + 0.5 - filled.width() / 2,
                                    thumb.center().y() + 0.5 - filled.height() / 2),
                            filled);
        p->setClipRect(thumb);
        p->setRenderHint(QPainter::SmoothPixmapTransform);
        p->drawImage(target, image);
        // Clipping is switched off before the badge and the text are drawn.
        p->setClipping(false);
    } else if (index.data(ArchiveListModel::ThumbnailMissingRole).toBool()) {
        const QPixmap icon = Icons::make(QStringLiteral("photo"), 20, T::text);
        const QSizeF size = icon.deviceIndependentSize();
        p->drawPixmap(QPointF(thumb.center().x() + 0.5 - size.width() / 2, thumb.center().y() + 0.5 - size.height() / 2),
                      icon);
    }

    // State badge at the right.
    const auto state = OrderState::fromRawValue(index.data(ArchiveListModel::StateRole).toString())
                           .value_or(OrderState::draft);
    const QSize badge = StateBadge::badgeSize(state);
    // The badge cell spans the full row height, kPad from the right edge; the +1 is needed because
    // QRect::right() is the last pixel column, not one past it.
    const QRect badgeCell(r.right() - kPad - badge.width() + 1, r.top(), badge.width(), r.height());
    StateBadge::paint(*p, badgeCell, state);

    // Two lines between them, each cut to one line.
    const int textLeft = thumb.right() + 1 + kGap;
    // The text takes the space between the thumbnail and the badge less a gap on each side,
    // clamped at 0 on narrow rows.
    const int textWidth = std::max(0, badgeCell.left() - kGap - textLeft);
    const QFont first = T::font(12);
    const QFont second = T::font(11);
    const QFontMetrics fm1(first);
    const QFontMetrics fm2(second);
    // Both lines, plus 1 pixel between them, are centred vertically as one block.
    const int top = r.top() + (r.height() - (fm1.height() + 1 + fm2.height())) / 2;
    p->setPen(selected ? QColor(Qt::white) : T::text);
    p->setFont(first);
    p->drawText(QRect(textLeft, top, textWidth, fm1.height()), Qt::AlignLeft | Qt::AlignVCenter,
                fm1.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, textWidth));
    p->setFont(second);
    p->drawText(QRect(textLeft, top + fm1.height() + 1, textWidth, fm2.height()), Qt::AlignLeft | Qt::AlignVCenter,
                fm2.elidedText(index.data(ArchiveListModel::SecondLineRole).toString(), Qt::ElideRight, textWidth));
    p->restore();
}
