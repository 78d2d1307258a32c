/*
 * Pure functions of the page's adjustments and preset. Template pages and the fit flags choose
 * between fitting and filling, and turns() and the straighten helpers clamp angles. place()
 * computes the scaled photo rectangle, which visibleRect() turns into fractions of the photo.
 */
#include "render/PageLayout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

bool PageLayout::isTemplatePage(const Adjustments& a, const Preset& preset)
{
    return a.isTemplate || preset.isTemplate;
}

bool PageLayout::fitMode(const Adjustments& a, const Preset& preset)
{
    return isTemplatePage(a, preset) || a.fit || preset.layout == QLatin1String("Fit");
}

QMarginsF PageLayout::insets(const Adjustments& a, const Preset& preset, const PrintGeometry& g)
{
    if (isTemplatePage(a, preset))
        return QMarginsF(g.boxL, g.boxT, g.boxR, g.boxB);
    return QMarginsF(g.left, g.top, g.right, g.bottom);
}

int PageLayout::turns(double imageW, double imageH, QSizeF area, const Preset& preset,
                      const Adjustments& a)
{
    // Division truncates: 45° gives no turn and −90 gives −1, which the final wrap makes 3. With
    // an automatic turn, 270 becomes 0.
    const qint64 q = a.rotation / 90;
    const bool mayTurn = a.isTemplate || preset.autoRotate || preset.isTemplate;
    const bool automatic = mayTurn && std::abs(imageW - imageH) > 1
        && std::abs(area.width() - area.height()) > 1
        && (imageW < imageH) != (area.width() < area.height());
    const qint64 r = (q % 4 + (automatic ? 1 : 0)) % 4;
    return int(r < 0 ? r + 4 : r);
}

double PageLayout::straightenAngle(double straighten)
{
    if (!std::isfinite(straighten) || std::abs(straighten) <= kMinStraighten)
        return 0;
    return std::clamp(straighten, -kMaxStraighten, kMaxStraighten);
}

double PageLayout::straightenFactor(double W, double H, double degrees)
{
    const double t = std::abs(degrees) * std::numbers::pi / 180;
    const double c = std::cos(t), s = std::sin(t);
    // For 300 × 200 at 5° this is min(0.938, 0.865) = 0.865; a square at 45° gives 0, raised to
    // the 0.2 floor.
    const double f = std::min((W * c - H * s) / W, (H * c - W * s) / H);
    return std::max(kMinStraightenCrop, f);
}

double PageLayout::zoomFactor(double zoom)
{
    return std::isfinite(zoom) ? std::clamp(zoom, 1.0, 4.0) : 1.0;
}

double PageLayout::offsetFactor(double offset)
{
    return std::isfinite(offset) ? std::clamp(offset, -1.0, 1.0) : 0.0;
}

PageLayout::Placement PageLayout::place(QSizeF image, QSizeF area, const Adjustments& a, bool fit)
{
    const double iw = image.width(), ih = image.height();
    const double aw = area.width(), ah = area.height();
    Placement p;
    // A 3000 × 2000 photo in a 100 × 150 area fills at scale 0.075 (225 × 150, centred at x =
    // −62.5) and fits at 0.0333 (100 × 66.7).
    p.scale = fit ? std::min(aw / iw, ah / ih) : std::max(aw / iw, ah / ih) * zoomFactor(a.zoom);
    const double sw = iw * p.scale, sh = ih * p.scale;
    double x = (aw - sw) / 2, y = (ah - sh) / 2;
    if (!fit) {
        // Only the overhang moves: offsetX 1 takes x from −62.5 to −125, so the photo's right edge
        // meets the area's.
        x -= std::max(sw - aw, 0.0) * offsetFactor(a.offsetX) / 2;
        y -= std::max(sh - ah, 0.0) * offsetFactor(a.offsetY) / 2;
    }
    p.photo = QRectF(x, y, sw, sh);
    return p;
}

QRectF PageLayout::visibleRect(double imageW, double imageH, QSizeF area, const Adjustments& a,
                               bool fit)
{
    if (fit || !(imageW > 0) || !(imageH > 0) || !(area.width() > 0) || !(area.height() > 0))
        return QRectF(0, 0, 1, 1);
    const Placement p = place(QSizeF(imageW, imageH), area, a, false);
    const double sw = p.photo.width(), sh = p.photo.height();
    // In the unshifted example this gives left 62.5 / 225 = 0.278 and width 100 / 225 = 0.444.
    return QRectF(-p.photo.x() / sw, -p.photo.y() / sh, area.width() / sw, area.height() / sh);
}
