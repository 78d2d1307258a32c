// The arithmetic of page composition: quarter turns, the visible part of a
// filled photo, and the straightening crop.
#include "model/Adjustments.h"
#include "model/Preset.h"
#include "render/PageLayout.h"
#include "render/Renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Builds a 102 × 152 preset whose automatic turn and template flag are set by the caller.
Preset preset(bool autoRotate, bool isTemplate = false)
{
    Preset p{.id = 1, .name = QStringLiteral("10x15"), .width = 102, .height = 152};
    p.autoRotate = autoRotate;
    p.isTemplate = isTemplate;
    return p;
}

TEST(PageLayout, TurnsTable)
{
    struct Row {
        qint64 rotation;
        double w, h;
        QSizeF area;
        bool autoRotate, presetTemplate, photoTemplate;
        int turns;
    };
    const QSizeF portrait(100, 150), landscape(150, 100), square(100, 100);
    // A rotation counts its whole quarter turns toward zero, wrapped into 0 to 3: 135° gives 1,
    // −135° gives −1 and so 3, and −450° gives −5 and so 3. The automatic turn adds one when
    // autoRotate or either template flag is set. It compares the photo's own sides, not the turned
    // ones, with the area: 90° on a 6000 × 4000 photo for a portrait area gives 1 + 1 = 2, and
    // 270° gives 3 + 1, wrapped to 0.
    const Row rows[] = {
        // whole quarter turns of the photo's own rotation
        {0, 6000, 4000, landscape, false, false, false, 0},
        {90, 6000, 4000, landscape, false, false, false, 1},
        {180, 6000, 4000, landscape, false, false, false, 2},
        {270, 6000, 4000, landscape, false, false, false, 3},
        {360, 6000, 4000, landscape, false, false, false, 0},
        {450, 6000, 4000, landscape, false, false, false, 1},
        {-90, 6000, 4000, landscape, false, false, false, 3},
        {-180, 6000, 4000, landscape, false, false, false, 2},
        {-450, 6000, 4000, landscape, false, false, false, 3},
        {45, 6000, 4000, landscape, false, false, false, 0},
        {89, 6000, 4000, landscape, false, false, false, 0},
        {-45, 6000, 4000, landscape, false, false, false, 0},
        {135, 6000, 4000, landscape, false, false, false, 1},
        {-135, 6000, 4000, landscape, false, false, false, 3},
        // automatic turn: only when allowed and the orientations differ
        {0, 6000, 4000, portrait, true, false, false, 1},
        {0, 6000, 4000, portrait, false, false, false, 0},
        {0, 6000, 4000, portrait, false, true, false, 1},
        {0, 6000, 4000, portrait, false, false, true, 1},
        {0, 4000, 6000, landscape, true, false, false, 1},
        {0, 4000, 6000, portrait, true, false, false, 0},
        {0, 6000, 4000, landscape, true, false, false, 0},
        {90, 6000, 4000, portrait, true, false, false, 2},
        {270, 6000, 4000, portrait, true, false, false, 0},
        {-90, 6000, 4000, portrait, true, false, false, 0},
        // square photos and areas (sides within 1) never turn on their own
        {0, 4000, 4000, portrait, true, false, false, 0},
        {0, 4000, 4001, landscape, true, false, false, 0},
        {0, 4000, 4002, landscape, true, false, false, 1},
        {0, 6000, 4000, square, true, false, false, 0},
        {0, 6000, 4000, QSizeF(100, 101), true, false, false, 0},
        {0, 6000, 4000, QSizeF(100, 101.5), true, false, false, 1},
        {90, 4000, 4000, square, true, false, false, 1},
        // the area's unit does not matter
        {0, 6000, 4000, QSizeF(1440, 2160), true, false, false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.rotation << "° " << row.w << "×" << row.h << " on "
                                        << row.area.width() << "×" << row.area.height());
        Adjustments a;
        a.rotation = row.rotation;
        a.isTemplate = row.photoTemplate;
        EXPECT_EQ(Renderer::turns(row.w, row.h, row.area, preset(row.autoRotate, row.presetTemplate), a),
                  row.turns);
    }
}

TEST(PageLayout, VisibleRectOfAFilledPhoto)
{
    struct Row {
        double w, h;
        QSizeF area;
        double zoom, ox, oy;
        bool fit;
        QRectF visible;
    };
    // Fractions of the photo. A 600 × 400 photo filling a square area shows width 1/1.5 = 2/3,
    // centred at x = 1/6. The offset moves across the 1/3 overhang: offset 1 gives x = 1/3, and 5
    // is held at 1/3. Zoom 0.5 behaves as 1, and zoom 10 gives the same result as 4: 2/3 ÷ 4 = 1/6
    // across and 1/4 high. On the 150 × 60 area the full width shows, with height 1.5/2.5 = 0.6,
    // and offset 1 puts y at 0.4. Fit, a zero or negative area side, or a zero or NaN photo width
    // gives the whole photo.
    const Row rows[] = {
        // 600 × 400 on a square: the middle two thirds across, full height
        {600, 400, QSizeF(100, 100), 1, 0, 0, false, QRectF(1 / 6.0, 0, 2 / 3.0, 1)},
        {600, 400, QSizeF(100, 100), 1, 1, 0, false, QRectF(1 / 3.0, 0, 2 / 3.0, 1)},
        {600, 400, QSizeF(100, 100), 1, -1, 0, false, QRectF(0, 0, 2 / 3.0, 1)},
        {600, 400, QSizeF(100, 100), 1, 5, 0, false, QRectF(1 / 3.0, 0, 2 / 3.0, 1)},
        // the height does not overhang: the vertical offset does nothing
        {600, 400, QSizeF(100, 100), 1, 0, 1, false, QRectF(1 / 6.0, 0, 2 / 3.0, 1)},
        // zoom 2 shows the middle third across and half the height
        {600, 400, QSizeF(100, 100), 2, 0, 0, false, QRectF(1 / 3.0, 0.25, 1 / 3.0, 0.5)},
        {600, 400, QSizeF(100, 100), 2, 0, 1, false, QRectF(1 / 3.0, 0.5, 1 / 3.0, 0.5)},
        {600, 400, QSizeF(100, 100), 2, 0, -1, false, QRectF(1 / 3.0, 0, 1 / 3.0, 0.5)},
        {600, 400, QSizeF(100, 100), 0.5, 0, 0, false, QRectF(1 / 6.0, 0, 2 / 3.0, 1)},
        {600, 400, QSizeF(100, 100), 10, 0, 0, false, QRectF(5 / 12.0, 3 / 8.0, 1 / 6.0, 1 / 4.0)},
        // a wide area: the bottom edge with offset 1
        {600, 400, QSizeF(150, 60), 1, 0, 1, false, QRectF(0, 0.4, 1, 0.6)},
        // whole photo
        {600, 400, QSizeF(100, 100), 2, 1, 1, true, QRectF(0, 0, 1, 1)},
        {600, 400, QSizeF(0, 100), 1, 0, 0, false, QRectF(0, 0, 1, 1)},
        {600, 400, QSizeF(100, -1), 1, 0, 0, false, QRectF(0, 0, 1, 1)},
        {0, 400, QSizeF(100, 100), 1, 0, 0, false, QRectF(0, 0, 1, 1)},
        {std::nan(""), 400, QSizeF(100, 100), 1, 0, 0, false, QRectF(0, 0, 1, 1)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.w << "×" << row.h << " zoom " << row.zoom << " offsets "
                                        << row.ox << ", " << row.oy << (row.fit ? " fit" : ""));
        Adjustments a;
        a.zoom = row.zoom;
        a.offsetX = row.ox;
        a.offsetY = row.oy;
        const QRectF r = Renderer::visibleRect(row.w, row.h, row.area, a, row.fit);
        // The expected values are fractions such as 1/6 that are not exact in binary, so each side
        // is compared within 1e-9.
        EXPECT_NEAR(r.x(), row.visible.x(), 1e-9);
        EXPECT_NEAR(r.y(), row.visible.y(), 1e-9);
        EXPECT_NEAR(r.width(), row.visible.width(), 1e-9);
        EXPECT_NEAR(r.height(), row.visible.height(), 1e-9);
    }
}

TEST(PageLayout, StraighteningAngleAndCrop)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Row {
        double in, angle;
    };
    // Angles within ±0.01° become 0, while 0.02 is kept. Angles are held to ±15°. NaN and infinity
    // give 0 rather than a limit.
    const Row rows[] = {{0, 0},   {0.01, 0},   {-0.01, 0}, {0.02, 0.02}, {-3, -3},   {15, 15},
                        {40, 15}, {-15, -15}, {-40, -15}, {nan, 0},     {inf, 0}};
    for (const Row& row : rows)
        EXPECT_EQ(PageLayout::straightenAngle(row.in), row.angle) << row.in;

    // The crop keeps the photo's shape inside the turned photo.
    EXPECT_DOUBLE_EQ(PageLayout::straightenFactor(100, 100, 0), 1);
    // The same angle of 10°, in radians, for the expected formula.
    const double t = 10 * M_PI / 180;
    EXPECT_DOUBLE_EQ(PageLayout::straightenFactor(600, 400, 10),
                     (400 * std::cos(t) - 600 * std::sin(t)) / 400);
    EXPECT_DOUBLE_EQ(PageLayout::straightenFactor(400, 600, -10),
                     PageLayout::straightenFactor(600, 400, 10));
    // Here the formula would go below zero (100·cos 15° − 1000·sin 15° < 0), yet the factor
    // returned is 0.2.
    EXPECT_DOUBLE_EQ(PageLayout::straightenFactor(1000, 100, 15), 0.2);
}

} // namespace
