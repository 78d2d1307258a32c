/*
 * Draws named vector symbols into pixmaps on demand. A static table maps each name to a drawing
 * function. make() looks the name up, prepares a transparent pixmap at the application's device
 * pixel ratio, scales the painter so the 24-unit grid fills the requested size, and hands the
 * drawing a Pen that bundles painter, colour and stroke width. Drawings are built from small path
 * helpers and from Pen's stroke, fill and clear, where clear punches transparent holes in what is
 * already drawn. has() and names() read the same table.
 */
#include "ui/controls/Icons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <functional>
#include <map>

namespace {

// Every symbol is drawn on a 24 × 24 grid; strokes use the pen set up by
// make(), fills its colour.
struct Pen {
    // A reference to make()'s painter, so a Pen is only usable during one drawing call.
    QPainter& p;
    QColor color;
    double width;

    void stroke(const QPainterPath& path) const
    {
        // Round caps and joins make open line ends and polyline corners come out rounded.
        p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    void fill(const QPainterPath& path) const
    {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawPath(path);
    }
    // Cuts a shape out of what was drawn (a white mark on a filled badge).
    void clear(const QPainterPath& path, double w = 0) const
    {
        // save and restore bracket the mode change, so later strokes and fills draw normally
        // again.
        p.save();
        // Clear mode sets every covered pixel to fully transparent whatever the colour; black only
        // makes the pen or brush paint at all.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        // A positive w cuts along the path as a stroke of that width; the default 0 cuts out the
        // path's filled interior.
        if (w > 0) {
            p.setPen(QPen(Qt::black, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
        }
        p.drawPath(path);
        p.restore();
    }
    void line(double x1, double y1, double x2, double y2) const
    {
        QPainterPath path;
        path.moveTo(x1, y1);
        path.lineTo(x2, y2);
        stroke(path);
    }
};

QPainterPath rect(double x, double y, double w, double h, double r = 0)
{
    QPainterPath path;
    // A radius of 0 or less gives sharp corners.
    if (r > 0)
        path.addRoundedRect(QRectF(x, y, w, h), r, r);
    else
        path.addRect(QRectF(x, y, w, h));
    return path;
}

QPainterPath circle(double cx, double cy, double r)
{
    QPainterPath path;
    path.addEllipse(QPointF(cx, cy), r, r);
    return path;
}

// The first point starts the path and each later one adds a straight segment. An empty list must
// not be passed, because the first point is read unconditionally.
QPainterPath polyline(std::initializer_list<QPointF> pts, bool closed = false)
{
    QPainterPath path;
    auto it = pts.begin();
    path.moveTo(*it);
    for (++it; it != pts.end(); ++it)
        path.lineTo(*it);
    if (closed)
        path.closeSubpath();
    return path;
}

// An arrow head at (x, y) pointing in direction `deg` (0 = right, 90 = down).
QPainterPath head(double x, double y, double deg, double len = 5)
{
    const double a = qDegreesToRadians(deg);
    // The barbs lie 145° either side of the direction, so they point back along the shaft. For deg
    // 0 at (20, 12) with len 5 they end near (15.9, 14.9) and (15.9, 9.1).
    const double l = a + qDegreesToRadians(145.0), r = a - qDegreesToRadians(145.0);
    return polyline({{x + len * std::cos(l), y + len * std::sin(l)}, {x, y},
                     {x + len * std::cos(r), y + len * std::sin(r)}});
}

void arrow(const Pen& pen, double x1, double y1, double x2, double y2)
{
    pen.line(x1, y1, x2, y2);
    // atan2 of the segment gives the head's direction: from (4, 12) to (20, 12) it is 0°, so the
    // head points right.
    pen.stroke(head(x2, y2, qRadiansToDegrees(std::atan2(y2 - y1, x2 - x1)), 6.5));
}

// A filled plus badge in the lower right corner, centre (cx, cy).
void plusBadge(const Pen& pen, double cx, double cy, double r = 5.5)
{
    // A cleared ring 1.5 wider than the badge separates it from whatever lies underneath, such as
    // a page outline.
    pen.clear(circle(cx, cy, r + 1.5));
    pen.fill(circle(cx, cy, r));
    QPainterPath plus;
    // Each arm reaches 0.55 r from the centre. The arms are cut out with a 1.8-wide stroke, so the
    // plus shows as transparent.
    plus.moveTo(cx - r * 0.55, cy);
    plus.lineTo(cx + r * 0.55, cy);
    plus.moveTo(cx, cy - r * 0.55);
    plus.lineTo(cx, cy + r * 0.55);
    pen.clear(plus, 1.8);
}

QPainterPath page(double x, double y, double w, double h, double fold = 5)
{
    // A closed outline whose top-right corner is cut diagonally by `fold` units.
    return polyline({{x, y}, {x + w - fold, y}, {x + w, y + fold}, {x + w, y + h}, {x, y + h}},
                    true);
}

// Mountains and a sun inside a picture frame.
void picture(const Pen& pen, double x, double y, double w, double h)
{
    pen.stroke(rect(x, y, w, h, 2));
    // The mountain polygon starts and ends 1.5 inside the frame's bottom corners, with peaks at 38
    // % and 74 % of the width.
    pen.fill(polyline({{x + 1.5, y + h - 1.5}, {x + w * 0.38, y + h * 0.45},
                       {x + w * 0.6, y + h * 0.72}, {x + w * 0.74, y + h * 0.58},
                       {x + w - 1.5, y + h - 1.5}}, true));
    pen.fill(circle(x + w * 0.72, y + h * 0.3, h * 0.11));
}

void magnifier(const Pen& pen, double cx, double cy, double r)
{
    pen.stroke(circle(cx, cy, r));
    // 0.7071 is cos 45°, so (cx + d, cy + d) is the rim point toward the lower right. The handle
    // starts 0.6 beyond it to clear the ring's stroke.
    const double d = r * 0.7071;
    pen.line(cx + d + 0.6, cy + d + 0.6, cx + d + r * 0.85, cy + d + r * 0.85);
}

void star(const Pen& pen, double cx, double cy, double r)
{
    // k = 0.28 r places the four inner vertices, which gives the star its thin points.
    const double k = r * 0.28;
    pen.fill(polyline({{cx, cy - r}, {cx + k, cy - k}, {cx + r, cy}, {cx + k, cy + k},
                       {cx, cy + r}, {cx - k, cy + k}, {cx - r, cy}, {cx - k, cy - k}}, true));
}

// A frame turned a quarter: the arrow arcs over it towards the turn.
void rotateArrow(const Pen& pen, bool left)
{
    // x mirrors coordinates across the 24-wide grid for the right turn. The frame is placed by
    // hand instead, at 3 or 8, which mirror each other for a width of 13 (3..16 against 8..21).
    const auto x = [left](double v) { return left ? v : 24 - v; };
    pen.stroke(rect(left ? 3 : 8, 11, 13, 10, 1.5));
    QPainterPath arc;
    arc.moveTo(x(20.5), 15);
    // The arc rises from the frame's far side at y 15 and curves over to end at (x(11), 5). The
    // head placed there points at 180° for a left turn and 0° for a right one.
    arc.cubicTo(x(20.5), 8.5, x(16.5), 5, x(11), 5);
    pen.stroke(arc);
    pen.stroke(head(x(11), 5, left ? 180 : 0, 4.5));
}

using Draw = std::function<void(const Pen&)>;

// Built once, on first use, and shared by make(), has() and names().
const std::map<QString, Draw>& drawings()
{
    static const std::map<QString, Draw> table = {
        {QStringLiteral("doc.badge.plus"), [](const Pen& p) {
             p.stroke(page(4, 2.5, 13, 18));
             plusBadge(p, 17.5, 17.5);
         }},
        {QStringLiteral("square.and.pencil"), [](const Pen& p) {
             p.stroke(polyline({{12, 4.5}, {4, 4.5}, {4, 20}, {19.5, 20}, {19.5, 12}}));
             p.stroke(polyline({{18, 3}, {21, 6}, {12, 15}, {8.5, 15.5}, {9, 12}}, true));
         }},
        {QStringLiteral("photo"), [](const Pen& p) { picture(p, 3, 5, 18, 14); }},
        {QStringLiteral("photo.on.rectangle"), [](const Pen& p) {
             p.stroke(polyline({{6, 4}, {21.5, 4}, {21.5, 15}}));
             picture(p, 2.5, 7.5, 16, 13);
         }},
        {QStringLiteral("photo.badge.plus"), [](const Pen& p) {
             picture(p, 2.5, 4, 17, 14);
             plusBadge(p, 18.5, 18);
         }},
        {QStringLiteral("arrow.uturn.backward.circle"), [](const Pen& p) {
             p.stroke(circle(12, 12, 9.5));
             QPainterPath u;
             u.moveTo(8, 10);
             u.lineTo(13.5, 10);
             u.cubicTo(18, 10, 18, 16.5, 13.5, 16.5);
             u.lineTo(11, 16.5);
             p.stroke(u);
             p.stroke(head(8, 10, 180, 3.8));
         }},
        {QStringLiteral("printer"), [](const Pen& p) {
             p.stroke(polyline({{7, 9}, {7, 3.5}, {17, 3.5}, {17, 9}}));
             p.stroke(polyline({{6.5, 17}, {3, 17}, {3, 9}, {21, 9}, {21, 17}, {17.5, 17}}));
             p.stroke(rect(7, 14, 10, 7));
             p.fill(circle(18, 11.8, 0.9));
         }},
        {QStringLiteral("list.bullet.rectangle"), [](const Pen& p) {
             p.stroke(rect(2.5, 4, 19, 16, 2.5));
             for (double y : {8.5, 12.0, 15.5}) {
                 p.fill(circle(7, y, 1.1));
                 p.line(10, y, 18, y);
             }
         }},
        {QStringLiteral("gearshape"), [](const Pen& p) {
             QPainterPath gear;
             const int teeth = 8;
             // Four points per tooth, spaced 360 / 32 = 11.25° apart: two at the outer radius 10,
             // then two at the inner radius 7.6. For i = 0 the angle is −16.875°.
             for (int i = 0; i < teeth * 4; ++i) {
                 const double a = qDegreesToRadians((i - 1.5) * 360.0 / (teeth * 4));
                 const double r = (i % 4 < 2) ? 10 : 7.6;
                 const QPointF pt(12 + r * std::cos(a), 12 + r * std::sin(a));
                 // The first point starts the path and each later one extends it; closeSubpath
                 // then joins the last point back to the first.
                 i == 0 ? gear.moveTo(pt) : gear.lineTo(pt);
             }
             gear.closeSubpath();
             p.stroke(gear);
             p.stroke(circle(12, 12, 3.2));
         }},
        {QStringLiteral("questionmark.circle.fill"), [](const Pen& p) {
             p.fill(circle(12, 12, 10.5));
             QPainterPath q;
             q.moveTo(8.8, 9.2);
             q.cubicTo(8.8, 5.2, 15.4, 5.2, 15.4, 9.2);
             q.cubicTo(15.4, 11.8, 12, 11.6, 12, 14.2);
             // The question mark is cut out of the filled disc rather than drawn, so it shows
             // whatever lies behind the pixmap.
             p.clear(q, 2.3);
             p.clear(circle(12, 17.6, 1.45));
         }},
        {QStringLiteral("playpause.fill"), [](const Pen& p) {
             p.fill(polyline({{2.5, 6}, {12, 12}, {2.5, 18}}, true));
             p.fill(rect(14, 6, 2.8, 12, 0.6));
             p.fill(rect(19, 6, 2.8, 12, 0.6));
         }},
        {QStringLiteral("arrow.right"), [](const Pen& p) { arrow(p, 4, 12, 20, 12); }},
        {QStringLiteral("arrow.left"), [](const Pen& p) { arrow(p, 20, 12, 4, 12); }},
        {QStringLiteral("arrow.up"), [](const Pen& p) { arrow(p, 12, 20, 12, 4); }},
        {QStringLiteral("arrow.down"), [](const Pen& p) { arrow(p, 12, 4, 12, 20); }},
        {QStringLiteral("xmark"), [](const Pen& p) {
             p.line(6, 6, 18, 18);
             p.line(18, 6, 6, 18);
         }},
        {QStringLiteral("paintbrush.pointed.fill"), [](const Pen& p) {
             // Handle from the upper right, ferrule, then a pointed tuft.
             p.fill(polyline({{19.5, 2.5}, {21.5, 4.5}, {13, 13.5}, {10.5, 11}}, true));
             QPainterPath tuft;
             tuft.moveTo(9.5, 12);
             tuft.lineTo(12, 14.5);
             tuft.cubicTo(11, 19, 7, 21, 2.5, 21.5);
             tuft.cubicTo(4.5, 19, 4.5, 13.5, 9.5, 12);
             p.fill(tuft);
         }},
        {QStringLiteral("crop"), [](const Pen& p) {
             p.stroke(polyline({{6.5, 2.5}, {6.5, 17.5}, {21.5, 17.5}}));
             p.stroke(polyline({{2.5, 6.5}, {17.5, 6.5}, {17.5, 21.5}}));
         }},
        {QStringLiteral("slider.horizontal.3"), [](const Pen& p) {
             const double knobs[] = {15, 8, 13};
             for (int i = 0; i < 3; ++i) {
                 const double y = 5.5 + i * 6.5;
                 p.line(3, y, 21, y);
                 p.fill(circle(knobs[i], y, 2.6));
             }
         }},
        {QStringLiteral("wand.and.stars"), [](const Pen& p) {
             p.line(3.5, 20.5, 14, 10);
             p.fill(polyline({{13, 9}, {15, 11}, {17, 9}, {15, 7}}, true));
             star(p, 18, 4.5, 3.2);
             star(p, 20.5, 13, 2.4);
             star(p, 8.5, 4.5, 2.2);
         }},
        {QStringLiteral("minus.magnifyingglass"), [](const Pen& p) {
             magnifier(p, 10, 10, 7);
             p.line(6.5, 10, 13.5, 10);
         }},
        {QStringLiteral("plus.magnifyingglass"), [](const Pen& p) {
             magnifier(p, 10, 10, 7);
             p.line(6.5, 10, 13.5, 10);
             p.line(10, 6.5, 10, 13.5);
         }},
        {QStringLiteral("doc.text.magnifyingglass"), [](const Pen& p) {
             p.stroke(page(3.5, 2.5, 13, 18));
             for (double y : {8.0, 11.5})
                 p.line(6.5, y, 13.5, y);
             // Clears a disc around the magnifier so the page's lines and outline do not run
             // through its ring.
             p.clear(circle(16, 16, 6.5));
             magnifier(p, 15.5, 15.5, 4);
         }},
        {QStringLiteral("rectangle.inset.filled"), [](const Pen& p) {
             p.stroke(rect(2.5, 4.5, 19, 15, 2.5));
             p.fill(rect(6, 8, 12, 8, 1));
         }},
        {QStringLiteral("square.grid.2x2"), [](const Pen& p) {
             for (double x : {3.5, 13.5})
                 for (double y : {3.5, 13.5})
                     p.stroke(rect(x, y, 7, 7, 1.5));
         }},
        {QStringLiteral("rotate.left"), [](const Pen& p) { rotateArrow(p, true); }},
        {QStringLiteral("rotate.right"), [](const Pen& p) { rotateArrow(p, false); }},
        {QStringLiteral("smallcircle.filled.circle"), [](const Pen& p) {
             p.stroke(circle(12, 12, 9));
             p.fill(circle(12, 12, 3.2));
         }},
        {QStringLiteral("largecircle.fill.circle"), [](const Pen& p) {
             p.stroke(circle(12, 12, 9.5));
             p.fill(circle(12, 12, 6));
         }},
        {QStringLiteral("circle"), [](const Pen& p) { p.stroke(circle(12, 12, 9.5)); }},
    };
    return table;
}

} // namespace

namespace Icons {

QPixmap make(const QString& name, int size, const QColor& color, bool bold)
{
    const auto& table = drawings();
    const auto it = table.find(name);
    if (it == table.end() || size <= 0)
        return {};
    // Without a QGuiApplication instance, a ratio of 1 is used.
    const qreal dpr = qApp ? qApp->devicePixelRatio() : 1.0;
    // The pixmap holds size × dpr device pixels, and setting the ratio makes it report size
    // logical pixels. Size 16 at ratio 2 is 32 × 32 underneath.
    QPixmap pm(QSize(size, size) * dpr);
    pm.setDevicePixelRatio(dpr);
    // The transparent start shows around the symbol, and it is what clear() restores pixels to.
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the 24-unit grid onto size pixels: size 18 gives a factor of 0.75. Pen widths scale
    // with it, so a bold 2.5 stroke becomes 1.875.
    painter.scale(size / 24.0, size / 24.0);
    it->second(Pen{painter, color, bold ? 2.5 : 1.8});
    return pm;
}

bool has(const QString& name) { return drawings().count(name) > 0; }

QStringList names()
{
    QStringList out;
    // Names come out in the map's sorted key order, not in the order the table is written.
    for (const auto& [name, draw] : drawings())
        out << name;
    return out;
}

} // namespace Icons
