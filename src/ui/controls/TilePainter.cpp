/*
 * Fills a rounded tile with a vertical gradient from white to `bottom`, outlines it in T::stroke,
 * and centres a square symbol on it.
 */
#include "ui/controls/TilePainter.h"

#include "ui/controls/T.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

void paintSymbolTile(QPainter& p, const QRectF& tile, QColor bottom, double strokeWidth, const QPixmap& symbol,
                     double side)
{
    QPainterPath shape;
    shape.addRoundedRect(tile, 2, 2);
    QLinearGradient g(tile.topLeft(), tile.bottomLeft());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, bottom);
    p.fillPath(shape, g);
    p.setPen(QPen(T::stroke, strokeWidth));
    p.drawPath(shape);
    // A null pixmap leaves just the plain tile.
    if (symbol.isNull())
        return;
    // The offset uses `side`, not the pixmap's own size, so the symbol is centred only when the
    // pixmap is `side` points square.
    p.drawPixmap(QPointF(tile.center().x() - side / 2.0, tile.center().y() - side / 2.0), symbol);
}
