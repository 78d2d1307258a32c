#pragma once

// The arithmetic of the crop canvas, without widgets: where the crop box and
// the photo lie on a canvas of a given size, and how the wheel, a drag and a
// pinch change the zoom and the offsets. It places the photo with the same
// rules as the renderer (PageLayout), so the box shows what is printed.

#include "model/Adjustments.h"
#include "model/Preset.h"
#include "printer/PrintGeometry.h"

#include <QPoint>
#include <QRectF>
#include <QSizeF>

struct CropMath {
    QSizeF area;          // the photo area in mm
    double scale = 0;     // canvas points per mm
    QRectF box;           // the crop box on the canvas
    QRectF photo;         // the photo on the canvas
    double overhangX = 0; // mm of photo past the area, across and down
    double overhangY = 0;
    bool locked = false;  // the whole photo is shown: no zoom, no pan

    // The layout on a canvas of `canvas` points for a photo of `image` (its
    // proportions as prepared: turned and straightened). The box fills 80 %
    // of the canvas in its tighter direction. An empty canvas, image or area
    // gives an empty layout.
    static CropMath layout(QSizeF canvas, QSizeF image, const Adjustments& a, const Preset& preset,
                           const PrintGeometry& geometry);

    // The zoom after a wheel movement of `delta` points (positive: away from
    // the operator, zooming in), from the stored zoom, kept within 1 … 4.
    static double wheelZoom(double zoom, double delta);
    // The offsets after a drag of `translation` points from offsets `start`;
    // a direction without overhang keeps `current`.
    QPointF dragOffsets(QPointF start, QPointF translation, QPointF current) const;
    // The zoom after a pinch magnified by `magnification` from `startZoom`.
    static double pinchZoom(double startZoom, double magnification);
};

// The wheel movement in points from a wheel event's parts: the pixel delta
// where the device gives a usable one, else 8 points per 15° notch; negated
// when the device reports an inverted direction. Only the vertical part.
double wheelDelta(QPoint angleDelta, QPoint pixelDelta, bool inverted, bool pixelsUsable);
