/*
 * Paints the invitation shown over an empty photo list: a dashed rounded frame inset from the
 * edges, then a photo symbol, a title line and a hint line stacked and centred vertically as one
 * block, each line elided to fit.
 */
#include "ui/editor/DropZone.h"

#include "ui/controls/Icons.h"
#include "ui/controls/T.h"

#include <QPainter>
#include <QPainterPath>

DropZone::DropZone(QWidget* parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(title());
}

void DropZone::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath frame;
    frame.addRoundedRect(QRectF(rect()).adjusted(10.75, 10.75, -10.75, -10.75), 6, 6);
    QPen dash(T::stroke, 1.5);
    // Qt measures dash patterns in pen widths, so dividing by the 1.5 width gives 6-pixel dashes
    // with 4-pixel gaps.
    dash.setDashPattern({6 / 1.5, 4 / 1.5});
    p.setPen(dash);
    p.drawPath(frame);

    const QPixmap symbol = Icons::make(QStringLiteral("photo.badge.plus"), 34, isEnabled() ? T::accent : T::sub);
    const QFont big = T::font(13, T::Weight::medium);
    const QFont small = T::font(11);
    const int bigH = QFontMetrics(big).height();
    const int smallH = QFontMetrics(small).height();
    // Height of the whole block: symbol, gap, title, gap, hint; with 17 and 14 pixel lines it is
    // 81, so a 120-high zone starts drawing at y = 19.
    const int total = 34 + 8 + bigH + 8 + smallH;
    int y = (height() - total) / 2;
    p.drawPixmap(QRect((width() - 34) / 2, y, 34, 34), symbol);
    y += 34 + 8;
    const QRect inner = rect().adjusted(16, 0, -16, 0);
    p.setFont(big);
    p.setPen(T::text);
    p.drawText(QRect(inner.left(), y, inner.width(), bigH), Qt::AlignCenter,
               QFontMetrics(big).elidedText(title(), Qt::ElideRight, inner.width()));
    y += bigH + 8;
    p.setFont(small);
    p.setPen(T::sub);
    p.drawText(QRect(inner.left(), y, inner.width(), smallH), Qt::AlignCenter,
               QFontMetrics(small).elidedText(hint(), Qt::ElideRight, inner.width()));
}
