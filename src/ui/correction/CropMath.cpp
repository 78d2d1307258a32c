/*
 * Computes where the crop box and photo sit on the canvas and how wheel, drag and pinch input
 * change zoom and offsets, with PageLayout supplying the insets and photo placement. layout()
 * fills in scale and overhangs, which dragOffsets() then reads; the zoom helpers and wheelDelta()
 * depend only on their arguments.
 */
#include "ui/correction/CropMath.h"

#include "render/PageLayout.h"

#include <algorithm>

CropMath CropMath::layout(QSizeF canvas, QSizeF image, const Adjustments& a, const Preset& preset,
                          const PrintGeometry& geometry)
{
    CropMath m;
    const QMarginsF in = PageLayout::insets(a, preset, geometry);
    m.area = QSizeF(geometry.pageW - in.left() - in.right(), geometry.pageH - in.top() - in.bottom());
    m.locked = PageLayout::fitMode(a, preset);
    if (!(canvas.width() > 0) || !(canvas.height() > 0) || !(image.width() > 0) || !(image.height() > 0)
        || !(m.area.width() > 0) || !(m.area.height() > 0))
        return m;

    // The scale fits 80 % of the canvas in the tighter direction: a 100×150 mm area on a 500×500
    // canvas gives min(4, 2.67) = 2.67 points per mm.
    m.scale = std::min(0.8 * canvas.width() / m.area.width(), 0.8 * canvas.height() / m.area.height());
    const QSizeF boxSize = m.area * m.scale;
    m.box = QRectF(QPointF((canvas.width() - boxSize.width()) / 2, (canvas.height() - boxSize.height()) / 2),
                   boxSize);

    const PageLayout::Placement p = PageLayout::place(image, m.area, a, m.locked);
    m.overhangX = std::max(p.photo.width() - m.area.width(), 0.0);
    m.overhangY = std::max(p.photo.height() - m.area.height(), 0.0);
    m.photo = QRectF(m.box.topLeft() + p.photo.topLeft() * m.scale, p.photo.size() * m.scale);
    return m;
}

double CropMath::wheelZoom(double zoom, double delta) { return std::clamp((1 + 0.01 * delta) * zoom, 1.0, 4.0); }

QPointF CropMath::dragOffsets(QPointF start, QPointF translation, QPointF current) const
{
    QPointF out = current;
    // Offsets run from −1 to 1 across the overhang, so a drag of overhangX·scale points covers
    // half that range. With a 10 mm overhang, scale 2 and a 10-point drag, 2·10/(10·2) takes 1 off
    // the start offset. The scale test prevents division by zero on an empty layout.
    if (overhangX > 0 && scale > 0)
        out.setX(std::clamp(start.x() - 2 * translation.x() / (overhangX * scale), -1.0, 1.0));
    if (overhangY > 0 && scale > 0)
        out.setY(std::clamp(start.y() - 2 * translation.y() / (overhangY * scale), -1.0, 1.0));
    return out;
}

double CropMath::pinchZoom(double startZoom, double magnification)
{
    return std::clamp(magnification * startZoom, 1.0, 4.0);
}

double wheelDelta(QPoint angleDelta, QPoint pixelDelta, bool inverted, bool pixelsUsable)
{
    // Without a usable pixel delta, one 15° notch (120 angle units) counts as 8 points, so an
    // angleDelta of 240 gives 16.
    const double delta = pixelsUsable && !pixelDelta.isNull() ? double(pixelDelta.y()) : angleDelta.y() / 120.0 * 8.0;
    return inverted ? -delta : delta;
}
