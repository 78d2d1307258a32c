// The crop canvas's arithmetic and the real canvas fed real Qt events.
#include "render/PageLayout.h"
#include "ui/correction/CropEditor.h"
#include "ui/correction/CropMath.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Shared by most cases: a 500x400 canvas, a 102x152 page with zero borders, and a preset of the
// same size.
const QSizeF canvas(500, 400);
const PrintGeometry page(102, 152, 0, 0, 0, 0, false);
const Preset preset{1, QStringLiteral("10x15"), 102, 152};

// Builds adjustments with only the zoom and the two offsets set, leaving the rest at their
// defaults.
Adjustments zoomed(double zoom, double x = 0, double y = 0)
{
    Adjustments a;
    a.zoom = zoom;
    a.offsetX = x;
    a.offsetY = y;
    return a;
}

TEST(CropMathTest, BoxFillsEightyPercentAndCentres)
{
    // The box takes 80% of the canvas side that limits it. Here that is the height: 0.8*400/152 ≈
    // 2.105 px per mm, making the 152 mm box 320 px tall and about 214.7 px wide, centred at (250,
    // 200).
    const CropMath m = CropMath::layout(canvas, QSizeF(1020, 1520), Adjustments{}, preset, page);
    EXPECT_DOUBLE_EQ(m.scale, 0.8 * 400 / 152);
    EXPECT_NEAR(m.box.height(), 320, 1e-9);
    EXPECT_NEAR(m.box.center().x(), 250, 1e-9);
    EXPECT_NEAR(m.box.center().y(), 200, 1e-9);
    // the area's own proportions at zoom 1: no overhang, the photo is the box
    EXPECT_EQ(m.overhangX, 0);
    EXPECT_EQ(m.overhangY, 0);
    EXPECT_NEAR((m.photo.topLeft() - m.box.topLeft()).manhattanLength(), 0, 1e-9);
    EXPECT_FALSE(m.locked);
}

TEST(CropMathTest, AreaFromBordersOrBoxInsets)
{
    struct Case {
        const char* what;
        PrintGeometry geometry;
        bool photoTemplate;
        bool presetTemplate;
        QSizeF area;
        bool locked;
    };
    // A 210x297 sheet with 5 on each border leaves a 200x287 area. A template, set on either the
    // photo or the preset, gives 102x152 instead and locks the crop. Borders of -2 grow the area
    // by 4 each way.
    const PrintGeometry sheet(210, 297, 5, 5, 5, 5, false, 54, 72.5, 54, 72.5);
    const Case cases[] = {
        {"borders", sheet, false, false, QSizeF(200, 287), false},
        {"photo template", sheet, true, false, QSizeF(102, 152), true},
        {"preset template", sheet, false, true, QSizeF(102, 152), true},
        {"borders of -2 mm", PrintGeometry(102, 152, -2, -2, -2, -2, false), false, false, QSizeF(106, 156), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Adjustments a;
        a.isTemplate = c.photoTemplate;
        Preset p = preset;
        p.isTemplate = c.presetTemplate;
        const CropMath m = CropMath::layout(canvas, QSizeF(3000, 2000), a, p, c.geometry);
        EXPECT_NEAR(m.area.width(), c.area.width(), 1e-9);
        EXPECT_NEAR(m.area.height(), c.area.height(), 1e-9);
        EXPECT_EQ(m.locked, c.locked);
    }
}

TEST(CropMathTest, FitShowsTheWholePhotoCentredInTheBox)
{
    Adjustments a = zoomed(3, 1, -1);
    a.fit = true;
    const CropMath m = CropMath::layout(canvas, QSizeF(3000, 2000), a, preset, page);
    EXPECT_TRUE(m.locked);
    // Fit ignores zoom 3 and the offsets. A 3000x2000 photo is wider than the 102:152 box, so its
    // width matches the box, its height falls short, and it is centred vertically.
    EXPECT_NEAR(m.photo.width(), m.box.width(), 1e-9); // a landscape photo in a portrait box
    EXPECT_LT(m.photo.height(), m.box.height());
    EXPECT_NEAR(m.photo.center().y(), m.box.center().y(), 1e-9);
    EXPECT_TRUE(m.box.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(m.photo));
}

// What the box frames is what the renderer crops.
TEST(CropMathTest, TheBoxShowsTheRenderedPart)
{
    const Adjustments cases[] = {zoomed(1), zoomed(2, 0.5, -0.3), zoomed(4, -1, 1), zoomed(1.7, 1, 0)};
    for (const Adjustments& a : cases) {
        const QSizeF image(4000, 3000);
        const CropMath m = CropMath::layout(canvas, image, a, preset, page);
        // seen is the box expressed in the photo's own 0..1 coordinates. It has to equal
        // PageLayout::visibleRect for the same area and adjustments.
        const QRectF seen((m.box.x() - m.photo.x()) / m.photo.width(), (m.box.y() - m.photo.y()) / m.photo.height(),
                          m.box.width() / m.photo.width(), m.box.height() / m.photo.height());
        const QRectF rendered = PageLayout::visibleRect(image.width(), image.height(), m.area, a, false);
        EXPECT_NEAR(seen.x(), rendered.x(), 1e-9);
        EXPECT_NEAR(seen.y(), rendered.y(), 1e-9);
        EXPECT_NEAR(seen.width(), rendered.width(), 1e-9);
        EXPECT_NEAR(seen.height(), rendered.height(), 1e-9);
    }
}

TEST(CropMathTest, WheelDragAndPinch)
{
    // Zoom is kept within 1..4. A step from 3.9 stops at 4, and a step below 1 stays at 1.
    EXPECT_NEAR(CropMath::wheelZoom(1, 8), 1.08, 1e-12);  // one mouse notch
    EXPECT_NEAR(CropMath::wheelZoom(1, 10), 1.1, 1e-12);  // a touchpad's 10 points
    EXPECT_EQ(CropMath::wheelZoom(3.9, 10), 4);
    EXPECT_EQ(CropMath::wheelZoom(1, -8), 1);
    EXPECT_NEAR(CropMath::wheelZoom(6, -10), 4, 1e-12); // from the stored value, then clamped

    // The pinch factor multiplies the zoom and is clamped the same way: 2*1.5 = 3, 2*3 = 6 gives
    // 4, and 2*0.4 = 0.8 gives 1.
    EXPECT_EQ(CropMath::pinchZoom(2, 1.5), 3);
    EXPECT_EQ(CropMath::pinchZoom(2, 3), 4);
    EXPECT_EQ(CropMath::pinchZoom(2, 0.4), 1);

    // zoom 2 with the area's proportions: half the box to the right shows
    // the photo's left edge at the box's left edge, and no further
    const CropMath m = CropMath::layout(canvas, QSizeF(1020, 1520), zoomed(2), preset, page);
    const QPointF half(m.box.width() / 2, 0);
    // At zoom 2 the photo overhangs the box by half a box on each side. Dragging right by half the
    // box width reaches offset -1, and three times that distance is still clamped at -1.
    EXPECT_NEAR(m.dragOffsets({0, 0}, half, {0, 0}).x(), -1, 1e-12);
    EXPECT_EQ(m.dragOffsets({0, 0}, half * 3, {0, 0}).x(), -1);
    const CropMath moved = CropMath::layout(canvas, QSizeF(1020, 1520), zoomed(2, -1, 0), preset, page);
    EXPECT_NEAR(moved.photo.x(), moved.box.x(), 1e-9);

    // no overhang: a drag changes nothing, and keeps even a stored offset of 3
    const CropMath flat = CropMath::layout(canvas, QSizeF(1020, 1520), zoomed(1), preset, page);
    // With no overhang, the result equals the last argument's offsets unchanged, even the
    // out-of-range 3.
    EXPECT_EQ(flat.dragOffsets({3, 0}, {40, 40}, {3, 0.5}), QPointF(3, 0.5));
}

TEST(CropMathTest, WheelDeltaFromTheEventParts)
{
    struct Case {
        QPoint angle;
        QPoint pixel;
        bool inverted;
        bool pixelsUsable;
        double delta;
    };
    // A mouse notch is 120 angle units and counts 8, so 15 units count 1. Usable pixel deltas take
    // over from the angle, inversion flips the sign, and only the vertical part counts.
    const Case cases[] = {
        {{0, 120}, {}, false, true, 8},         // a mouse notch
        {{0, -120}, {}, false, true, -8},
        {{0, 15}, {}, false, true, 1},          // a high-resolution wheel step
        {{0, 120}, {0, 10}, false, true, 10},   // a touchpad's pixels
        {{0, 120}, {0, 10}, false, false, 8},   // pixels not to be trusted
        {{0, 120}, {}, true, true, -8},         // inverted
        {{120, 0}, {10, 0}, false, true, 0},    // horizontal only
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(wheelDelta(c.angle, c.pixel, c.inverted, c.pixelsUsable), c.delta)
            << c.angle.y() << " " << c.pixel.y();
}

// Fixture with a 1020x1520 image, in the page's own proportions, inside a 500x400 editor bound to
// a. Every event's effect is read straight from a.
class CropEditorTest : public ::testing::Test {
protected:
    CropEditorTest() : editor(Binding<Adjustments>::of(a), page, preset)
    {
        QImage image(1020, 1520, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        editor.setImage(image);
        editor.resize(500, 400);
    }
    void wheel(QPoint angle)
    {
        // A wheel event at the canvas centre carrying only an angle delta, no pixel delta, and not
        // inverted.
        QWheelEvent e(QPointF(250, 200), QPointF(250, 200), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(&editor, &e);
    }
    void mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        // The causing button is always reported as left. buttons carries what is still held, which
        // is NoButton on release.
        QMouseEvent e(type, at, editor.mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(&editor, &e);
    }

    // Declared before editor, so it is already constructed when editor's initializer binds to it.
    Adjustments a;
    CropEditor editor;
};

TEST_F(CropEditorTest, WheelZoomsAndADragPans)
{
    wheel(QPoint(0, 120));
    EXPECT_NEAR(a.zoom, 1.08, 1e-12);
    // Set directly on the bound value so the drag has an overhang to pan into.
    a.zoom = 2;
    const double half = editor.layout().box.width() / 2;
    mouse(QEvent::MouseButtonPress, {250, 200}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {250.5, 200}, Qt::LeftButton); // under a point: no drag yet
    EXPECT_EQ(a.offsetX, 0);
    mouse(QEvent::MouseMove, {250 + half, 200}, Qt::LeftButton);
    EXPECT_NEAR(a.offsetX, -1, 1e-12);
    mouse(QEvent::MouseButtonRelease, {250 + half, 200}, Qt::NoButton);
    // the next drag starts from where this one ended
    mouse(QEvent::MouseButtonPress, {250, 200}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {250 - half, 200}, Qt::LeftButton);
    EXPECT_NEAR(a.offsetX, 0, 1e-12);
    mouse(QEvent::MouseButtonRelease, {250 - half, 200}, Qt::NoButton);
}

TEST_F(CropEditorTest, FitModeIgnoresThePointer)
{
    // Fit locks the crop, so the wheel and the drag below have to leave zoom 2 and the zero
    // offsets untouched.
    a.fit = true;
    a.zoom = 2;
    wheel(QPoint(0, 120));
    mouse(QEvent::MouseButtonPress, {250, 200}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {350, 250}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {350, 250}, Qt::NoButton);
    EXPECT_EQ(a.zoom, 2);
    EXPECT_EQ(a.offsetX, 0);
    EXPECT_EQ(a.offsetY, 0);
}

} // namespace
