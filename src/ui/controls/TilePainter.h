#pragma once

// The raised tile under a symbol that tool tiles and job buttons share: a
// rounded rectangle with a white-to-grey gradient, outlined in T::stroke,
// with the symbol centred on it.

#include <QColor>
#include <QPixmap>
#include <QRectF>

class QPainter;

// `symbol` is `side` points square.
void paintSymbolTile(QPainter& p, const QRectF& tile, QColor bottom, double strokeWidth, const QPixmap& symbol,
                     double side);
