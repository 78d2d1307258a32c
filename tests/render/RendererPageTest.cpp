// Page composition measured on rendered pixels: fill and fit, zoom and
// offsets, white margins, template pages, quarter turns, straightening, the
// page size checks and the output colour space.
#include "PageFixtures.h"

#include "model/AppError.h"
#include "render/ColorSpace.h"

#include <lcms2.h>

#include <QColorSpace>
#include <QTemporaryDir>

using pf::looks;
using vips::VImage;

namespace {

// 1 pixel per mm: page rectangles below read directly in millimetres.
constexpr double kDpi = 25.4;

class RendererPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        photo = dir.filePath(QStringLiteral("kareler.png"));
        // 600 × 400 with 20-pixel edge stripes: 5 pixels at the page scale of 1/4.
        pf::savePNG(pf::quarters(600, 400, 20), photo);
    }

    QImage render(const PrintGeometry& g, const Adjustments& a, const Preset& preset = pf::plainPreset(),
                  double dpi = kDpi, const std::optional<ColorSpace>& space = std::nullopt) const
    {
        return Renderer::shared().renderPage(photo, pf::photoWith(a), preset, g, dpi, space);
    }

    static QString pageError(const QString& path, const PrintGeometry& g, double dpi)
    {
        try {
            Renderer::shared().renderPage(path, pf::photoWith({}), pf::plainPreset(), g, dpi);
        } catch (const AppError& e) {
            return e.message();
        }
        return QStringLiteral("(rendered)");
    }

    QTemporaryDir dir;
    QString photo;
};

TEST_F(RendererPage, FillCoversTheAreaAndFitShowsTheWholePhotoOverWhite)
{
    // A 3:2 photo on a square area: fill crops the sides, fit leaves white
    // bands above and below (100 × 66.7 centred).
    const QImage fill = render(pf::page(100, 100), {});
    ASSERT_EQ(fill.size(), QSize(100, 100));
    EXPECT_EQ(fill.format(), QImage::Format_RGBA8888);
    EXPECT_TRUE(looks(fill, {20, 20, 10, 10}, pf::red));
    EXPECT_TRUE(looks(fill, {70, 20, 10, 10}, pf::green));
    EXPECT_TRUE(looks(fill, {20, 70, 10, 10}, pf::blue));
    EXPECT_TRUE(looks(fill, {70, 70, 10, 10}, pf::yellow));
    // The side stripes are cropped away, the top one stays.
    EXPECT_TRUE(looks(fill, {0, 10, 2, 30}, pf::red));
    EXPECT_TRUE(looks(fill, {98, 10, 2, 20}, pf::green));
    EXPECT_TRUE(looks(fill, {40, 1, 20, 2}, pf::orange));

    Adjustments fit;
    fit.fit = true;
    const QImage fitted = render(pf::page(100, 100), fit);
    EXPECT_TRUE(looks(fitted, {0, 0, 100, 15}, pf::white, 1));
    EXPECT_TRUE(looks(fitted, {0, 85, 100, 15}, pf::white, 1));
    EXPECT_TRUE(looks(fitted, {0, 25, 2, 50}, pf::cyan));
    EXPECT_TRUE(looks(fitted, {98, 25, 2, 50}, pf::magenta));
    EXPECT_TRUE(looks(fitted, {20, 30, 10, 10}, pf::red));
    EXPECT_TRUE(looks(fitted, {70, 60, 10, 10}, pf::yellow));
}

TEST_F(RendererPage, FitComesFromThePhotoThePresetLayoutOrATemplate)
{
    struct Row {
        bool photoFit, photoTemplate, presetTemplate;
        QString layout;
        bool fits;
    };
    const Row rows[] = {
        {false, false, false, QStringLiteral("Crop"), false},
        {true, false, false, QStringLiteral("Crop"), true},
        {false, false, false, QStringLiteral("Fit"), true},
        {false, true, false, QStringLiteral("Crop"), true},
        {false, false, true, QStringLiteral("Crop"), true},
        {false, false, false, QStringLiteral("fit"), false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.layout.toStdString() + (row.photoFit ? " photo fit" : "")
                     + (row.photoTemplate ? " photo template" : "")
                     + (row.presetTemplate ? " preset template" : ""));
        Adjustments a;
        a.fit = row.photoFit;
        a.isTemplate = row.photoTemplate;
        Preset preset = pf::plainPreset();
        preset.layout = row.layout;
        preset.isTemplate = row.presetTemplate;
        // Templates may turn automatically; a square area never turns the photo.
        const QImage page = render(pf::page(100, 100), a, preset);
        // Fit leaves white bands above and below.
        EXPECT_EQ(pf::distance(pf::mean(page, {0, 0, 100, 10}), pf::white) < 1, row.fits);
    }
}

TEST_F(RendererPage, ZoomIsClampedBetweenOneAndFour)
{
    auto zoomed = [&](double z) {
        Adjustments a;
        a.zoom = z;
        return render(pf::page(100, 100), a);
    };
    const QImage one = zoomed(1);
    EXPECT_TRUE(pf::sameBytes(zoomed(0.5), one));
    EXPECT_TRUE(pf::sameBytes(zoomed(std::nan("")), one));
    EXPECT_TRUE(pf::sameBytes(zoomed(10), zoomed(4)));
    // Zoom 2 shows the middle half of the cropped photo: only the four
    // quarters' inner corners, no stripe.
    const QImage two = zoomed(2);
    EXPECT_FALSE(pf::sameBytes(two, one));
    EXPECT_TRUE(looks(two, {0, 0, 10, 10}, pf::red));
    EXPECT_TRUE(looks(two, {90, 90, 10, 10}, pf::yellow));
    EXPECT_GT(pf::distance(pf::mean(two, {40, 0, 20, 3}), pf::orange), 60);
}

TEST_F(RendererPage, OffsetsShowTheMatchingEdge)
{
    // The photo overhangs a square area sideways (150 × 100 on 100 × 100) and
    // a wide area vertically (150 × 100 on 150 × 60).
    struct Row {
        double pageW, pageH, ox, oy;
        QRect region;
        pf::Colour colour;
    };
    const Row rows[] = {
        {100, 100, 1, 0, {98, 10, 2, 30}, pf::magenta},
        {100, 100, -1, 0, {0, 10, 2, 30}, pf::cyan},
        {100, 100, 3, 0, {98, 10, 2, 30}, pf::magenta},
        {100, 100, 0, 0, {98, 10, 2, 30}, pf::green},
        {100, 100, 0, 0, {0, 10, 2, 30}, pf::red},
        {150, 60, 0, 1, {20, 58, 110, 2}, pf::purple},
        {150, 60, 0, -1, {20, 0, 110, 2}, pf::orange},
        {150, 60, 0, -7, {20, 0, 110, 2}, pf::orange},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.ox) + ", " + std::to_string(row.oy));
        Adjustments a;
        a.offsetX = row.ox;
        a.offsetY = row.oy;
        EXPECT_TRUE(looks(render(pf::page(row.pageW, row.pageH), a), row.region, row.colour));
    }
}

TEST_F(RendererPage, OffsetsDoNothingInFitModeOrWithoutOverhang)
{
    Adjustments centred, shifted;
    shifted.offsetX = 1;
    shifted.offsetY = -1;
    // The photo exactly covers 150 × 100: nothing overhangs.
    EXPECT_TRUE(pf::sameBytes(render(pf::page(150, 100), shifted), render(pf::page(150, 100), centred)));
    centred.fit = shifted.fit = true;
    EXPECT_TRUE(pf::sameBytes(render(pf::page(100, 100), shifted), render(pf::page(100, 100), centred)));
    // Only the vertical offset counts where only the height overhangs.
    Adjustments across;
    across.offsetX = 1;
    EXPECT_TRUE(pf::sameBytes(render(pf::page(150, 60), across), render(pf::page(150, 60), {})));
}

TEST_F(RendererPage, MarginsAreWhiteAndBleedsRunPastThePage)
{
    // Print area 120 × 80 from (10, 5): the photo is scaled to 120 × 80.
    const QImage page = render(pf::page(150, 100, 10, 5, 20, 15), {});
    EXPECT_TRUE(looks(page, {0, 0, 10, 100}, pf::white, 0));
    EXPECT_TRUE(looks(page, {0, 0, 150, 5}, pf::white, 0));
    EXPECT_TRUE(looks(page, {130, 0, 20, 100}, pf::white, 0));
    EXPECT_TRUE(looks(page, {0, 85, 150, 15}, pf::white, 0));
    EXPECT_TRUE(looks(page, {11, 20, 2, 50}, pf::cyan));
    EXPECT_TRUE(looks(page, {127, 20, 2, 50}, pf::magenta));
    EXPECT_TRUE(looks(page, {30, 20, 10, 10}, pf::red));
    EXPECT_TRUE(looks(page, {100, 60, 10, 10}, pf::yellow));

    // Borders of −5 mm: the photo (160 × 110 area) reaches every page edge.
    const QImage bleed = render(pf::page(150, 100, -5, -5, -5, -5), {});
    for (const QRect& edge : {QRect(0, 0, 150, 1), QRect(0, 99, 150, 1), QRect(0, 0, 1, 100),
                              QRect(149, 0, 1, 100)})
        EXPECT_GT(pf::distance(pf::mean(bleed, edge), pf::white), 40);
}

TEST_F(RendererPage, TemplatePageFitsIntoTheBoxInsets)
{
    // A sheet page of 200 × 150 with 5 mm borders and a 150 × 100 box in its middle.
    const PrintGeometry sheet = pf::page(200, 150, 5, 5, 5, 5, 25, 25, 25, 25);
    Adjustments templ;
    templ.isTemplate = true;
    templ.zoom = 3; // ignored: templates fit
    const QImage t = render(sheet, templ);
    EXPECT_TRUE(looks(t, {5, 5, 19, 140}, pf::white, 0));
    EXPECT_TRUE(looks(t, {5, 5, 190, 19}, pf::white, 0));
    EXPECT_TRUE(looks(t, {176, 5, 19, 140}, pf::white, 0));
    EXPECT_TRUE(looks(t, {26, 40, 2, 60}, pf::cyan));
    EXPECT_TRUE(looks(t, {172, 40, 2, 60}, pf::magenta));
    EXPECT_TRUE(looks(t, {60, 26, 80, 2}, pf::orange));

    // The same photo without the template fills the borders' area.
    const QImage plain = render(sheet, {});
    EXPECT_GT(pf::distance(pf::mean(plain, {6, 40, 15, 60}), pf::white), 100);
}

TEST_F(RendererPage, QuarterTurnsPutThePhotoOnThePageClockwise)
{
    // A landscape photo on a portrait area (100 × 150).
    Preset turning = pf::plainPreset();
    turning.autoRotate = true;
    const PrintGeometry portrait = pf::page(100, 150);
    // Turned clockwise: the left edge is on top, red (top left) goes to the top right.
    const QImage turned = render(portrait, {}, turning);
    ASSERT_EQ(turned.size(), QSize(100, 150));
    EXPECT_TRUE(looks(turned, {10, 20, 20, 20}, pf::blue));
    EXPECT_TRUE(looks(turned, {70, 20, 20, 20}, pf::red));
    EXPECT_TRUE(looks(turned, {10, 110, 20, 20}, pf::yellow));
    EXPECT_TRUE(looks(turned, {70, 110, 20, 20}, pf::green));
    EXPECT_TRUE(looks(turned, {10, 1, 80, 2}, pf::cyan));
    EXPECT_TRUE(looks(turned, {1, 10, 2, 130}, pf::purple));

    // Without the automatic turn the photo fills the portrait area, cropped:
    // the middle 225 × 400 of 600 × 400.
    const QImage upright = render(portrait, {});
    EXPECT_TRUE(looks(upright, {10, 20, 20, 20}, pf::red));
    EXPECT_TRUE(looks(upright, {70, 110, 20, 20}, pf::yellow));
    EXPECT_TRUE(looks(upright, {10, 1, 80, 2}, pf::orange));

    // −90° is three clockwise quarter turns: one counter-clockwise.
    Adjustments back;
    back.rotation = -90;
    const QImage ccw = render(portrait, back);
    EXPECT_TRUE(looks(ccw, {10, 20, 20, 20}, pf::green));
    EXPECT_TRUE(looks(ccw, {70, 110, 20, 20}, pf::blue));
    EXPECT_TRUE(looks(ccw, {10, 1, 80, 2}, pf::magenta));

    // 180° on a landscape page, fit: everything upside down.
    Adjustments half;
    half.rotation = 180;
    half.fit = true;
    const QImage flipped = render(pf::page(150, 100), half);
    EXPECT_TRUE(looks(flipped, {20, 20, 20, 20}, pf::yellow));
    EXPECT_TRUE(looks(flipped, {110, 60, 20, 20}, pf::red));
    EXPECT_TRUE(looks(flipped, {20, 1, 110, 2}, pf::purple));
}

TEST_F(RendererPage, OrientationAndSourceLimitGiveTheSamePage)
{
    // The same photo stored upright-turned with EXIF orientation 6, and as
    // JPEG and PNG: pages reduced from the full photo, enlarged from it, and
    // made from a limited (preview) source show the same picture.
    const QString turned = dir.filePath(QStringLiteral("exif6.jpg"));
    pf::saveJPEG(pf::quarters(600, 400, 20).rot(VIPS_ANGLE_D270), turned, 6, 95);
    Renderer& r = Renderer::shared();
    for (const double dpi : {kDpi, 4 * kDpi, 8 * kDpi}) {
        SCOPED_TRACE(dpi);
        const QImage reference = render(pf::page(150, 100), {}, pf::plainPreset(), dpi);
        for (const std::optional<double> limit : {std::optional<double>(), std::optional<double>(300)}) {
            const QImage page = r.renderPage(turned, pf::photoWith({}), pf::plainPreset(), pf::page(150, 100),
                                             dpi, std::nullopt, limit);
            ASSERT_EQ(page.size(), reference.size());
            const int k = int(dpi / kDpi);
            for (const QRect& probe : {QRect(20, 20, 20, 20), QRect(110, 20, 20, 20), QRect(20, 60, 20, 20),
                                       QRect(110, 60, 20, 20), QRect(40, 1, 70, 2), QRect(1, 40, 2, 20)})
                EXPECT_LE(pf::distance(pf::mean(page, QRect(probe.topLeft() * k, probe.size() * k)),
                                       pf::mean(reference, QRect(probe.topLeft() * k, probe.size() * k))),
                          12);
        }
    }
}

TEST_F(RendererPage, TransparentPartsShowThePageWhite)
{
    // Red over its left half fully opaque, the right half at alpha 128 with
    // its top quarter fully transparent.
    VImage rgb = pf::solid(400, 400, pf::red);
    VImage alpha = (VImage::black(400, 400) + 255).cast(VIPS_FORMAT_UCHAR);
    alpha = alpha.insert((VImage::black(200, 400) + 128).cast(VIPS_FORMAT_UCHAR), 200, 0)
                .insert(VImage::black(200, 100).cast(VIPS_FORMAT_UCHAR), 200, 0);
    const QString png = dir.filePath(QStringLiteral("saydam.png"));
    pf::savePNG(rgb.bandjoin(alpha).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB)), png);
    // Half of linear red and half of white, back in sRGB.
    const pf::Colour half{239, 188, 188};
    for (const double dpi : {kDpi, 8 * kDpi}) { // reduced from the photo, and enlarged
        SCOPED_TRACE(dpi);
        const int k = int(dpi / kDpi);
        const QImage page = Renderer::shared().renderPage(png, pf::photoWith({}), pf::plainPreset(),
                                                          pf::page(100, 100), dpi);
        EXPECT_TRUE(looks(page, QRect(10 * k, 40 * k, 30 * k, 20 * k), pf::red, 3));
        EXPECT_TRUE(looks(page, QRect(60 * k, 40 * k, 30 * k, 20 * k), half, 4));
        EXPECT_TRUE(looks(page, QRect(60 * k, 5 * k, 30 * k, 15 * k), pf::white, 1));
        Adjustments straight;
        straight.straighten = 3;
        const QImage turned = Renderer::shared().renderPage(png, pf::photoWith(straight), pf::plainPreset(),
                                                            pf::page(100, 100), dpi);
        EXPECT_TRUE(looks(turned, QRect(60 * k, 45 * k, 20 * k, 10 * k), half, 4));
        EXPECT_TRUE(looks(turned, QRect(20 * k, 45 * k, 20 * k, 10 * k), pf::red, 3));
    }
}

TEST_F(RendererPage, PreparedPhotoIsTurnedAndStraightenedToTheCropFactor)
{
    auto prepared = [&](double straighten, const QString& file, int rotation = 0) {
        Adjustments a;
        a.straighten = straighten;
        a.rotation = rotation;
        return Renderer::shared().prepared(file, pf::photoWith(a), pf::plainPreset(), QSizeF(3, 2));
    };
    struct Row {
        double straighten;
        int w, h;
    };
    // 600 × 400 turned by θ keeps min((600 cos θ − 400 sin θ) / 600, (400 cos θ − 600 sin θ) / 400).
    const Row rows[] = {
        {0, 600, 400},   {0.01, 600, 400}, {-0.01, 600, 400}, {0.02, 600, 400},
        {10, 435, 290},  {-10, 435, 290},  {15, 347, 231},    {40, 347, 231},
        {-40, 347, 231}, {std::nan(""), 600, 400},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.straighten);
        const VImage p = prepared(row.straighten, photo);
        EXPECT_EQ(p.width(), row.w);
        EXPECT_EQ(p.height(), row.h);
    }
    // 0.02° already resamples the photo; 0.01° leaves it untouched.
    const VImage untouched = prepared(0, photo);
    EXPECT_EQ(prepared(0.01, photo).avg(), untouched.avg());
    EXPECT_NE(prepared(0.02, photo).avg(), untouched.avg());

    // A long thin photo would keep nothing: the crop stops at a fifth of each side.
    const QString thin = dir.filePath(QStringLiteral("ince.png"));
    pf::savePNG(pf::quarters(1000, 100), thin);
    const VImage narrow = prepared(15, thin);
    EXPECT_EQ(narrow.width(), 200);
    EXPECT_EQ(narrow.height(), 20);

    // A quarter turn happens before straightening.
    const VImage turned = prepared(10, photo, 90);
    EXPECT_EQ(turned.width(), 290);
    EXPECT_EQ(turned.height(), 435);
}

TEST_F(RendererPage, PositiveStraighteningTurnsThePictureClockwise)
{
    Adjustments a;
    a.straighten = 15;
    const QImage preview = Renderer::shared().preparedPreview(photo, pf::photoWith(a), pf::plainPreset(),
                                                              pf::page(150, 100), std::nullopt, 2000);
    ASSERT_EQ(preview.size(), QSize(347, 231));
    // Near the right edge a little below the centre: the border between the
    // quarters went down on the right, so green (top right) shows there; near
    // the left edge a little above the centre, blue (bottom left).
    EXPECT_TRUE(looks(preview, {326, 133, 6, 6}, pf::green));
    EXPECT_TRUE(looks(preview, {15, 92, 6, 6}, pf::blue));

    // The page crops the same way: at 1/4 scale on an area of the cropped shape.
    const QImage page = render(pf::page(347 / 4.0, 231 / 4.0), a);
    ASSERT_EQ(page.size(), QSize(87, 58));
    EXPECT_TRUE(looks(page, {81, 33, 2, 2}, pf::green, 25));
    EXPECT_TRUE(looks(page, {3, 23, 2, 2}, pf::blue, 25));
}

TEST_F(RendererPage, PageSizeIsCheckedBeforeThePhotoIsRead)
{
    const QString missing = dir.filePath(QStringLiteral("yok.jpg"));
    struct Row {
        PrintGeometry g;
        double dpi;
    };
    const Row rows[] = {
        {pf::page(0, 100), 360},
        {pf::page(100, 0), 360},
        {pf::page(1000, 1000), 360},   // 14 173² pixels
        {pf::page(100, 100), 0},
        {pf::page(100, 100), std::nan("")},
        {pf::page(100, 100), -72},
        {pf::page(0.01, 100), 72},     // less than half a pixel wide
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dpi);
        EXPECT_EQ(pageError(missing, row.g, row.dpi), QStringLiteral("Sayfa çözünürlüğü geçersiz."));
    }
    // Just under the limit the photo is read and found missing.
    EXPECT_EQ(pageError(missing, pf::page(1000, 330), 360),
              QStringLiteral("yok.jpg okunamadı veya desteklenmeyen biçim."));
}


TEST_F(RendererPage, PagesAreRenderedInTheOutputColourSpace)
{
    const QString grey = dir.filePath(QStringLiteral("gri.png"));
    pf::savePNG(pf::solid(60, 40, {128, 128, 128}).copy(VImage::option()->set("interpretation",
                                                                               VIPS_INTERPRETATION_sRGB)),
                grey);
    const PrintGeometry g = pf::page(60, 40, 5, 5, 5, 5);
    const PhotoItem item = pf::photoWith({});
    Renderer& r = Renderer::shared();

    const QImage plain = r.renderPage(grey, item, pf::plainPreset(), g, kDpi);
    EXPECT_EQ(plain.colorSpace(), QColorSpace(QColorSpace::SRgb));
    EXPECT_TRUE(looks(plain, {20, 15, 20, 10}, {128, 128, 128}, 1));
    const QImage srgb = r.renderPage(grey, item, pf::plainPreset(), g, kDpi, ColorSpace::sRGB());
    EXPECT_TRUE(looks(srgb, {20, 15, 20, 10}, {128, 128, 128}, 2));

    // sRGB 128 is 21.6 % of linear light: 55 on a linear scale; white stays white.
    const QImage linear = r.renderPage(grey, item, pf::plainPreset(), g, kDpi, *ColorSpace::fromData(pf::linearProfileData()));
    EXPECT_TRUE(looks(linear, {20, 15, 20, 10}, {55, 55, 55}, 3));
    EXPECT_TRUE(looks(linear, {0, 0, 60, 4}, pf::white, 1));
    EXPECT_TRUE(linear.colorSpace().isValid());
    EXPECT_NE(linear.colorSpace(), QColorSpace(QColorSpace::SRgb));

    // A profile that is no RGB space cannot hold an RGBA raster.
    cmsHPROFILE lab = cmsCreateLab4Profile(nullptr);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(lab, nullptr, &size);
    QByteArray data(qsizetype(size), '\0');
    cmsSaveProfileToMem(lab, data.data(), &size);
    cmsCloseProfile(lab);
    const std::optional<ColorSpace> labSpace = ColorSpace::fromData(data);
    ASSERT_TRUE(labSpace);
    try {
        r.renderPage(grey, item, pf::plainPreset(), g, kDpi, labSpace);
        ADD_FAILURE() << "rendered";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Baskı sayfası oluşturulamadı."));
    }
    try {
        r.preparedPreview(grey, item, pf::plainPreset(), g, labSpace, 800);
        ADD_FAILURE() << "rendered";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Önizleme oluşturulamadı."));
    }
}

TEST_F(RendererPage, ReadingErrorsPassThrough)
{
    const QString broken = dir.filePath(QStringLiteral("bozuk.jpg"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a photo");
    f.close();
    for (const bool preview : {false, true}) {
        try {
            if (preview)
                Renderer::shared().preparedPreview(broken, pf::photoWith({}), pf::plainPreset(),
                                                   pf::page(100, 100), std::nullopt, 800);
            else
                Renderer::shared().renderPage(broken, pf::photoWith({}), pf::plainPreset(),
                                              pf::page(100, 100), kDpi);
            ADD_FAILURE() << "rendered";
        } catch (const AppError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("bozuk.jpg okunamadı veya desteklenmeyen biçim."));
        }
    }
}

} // namespace
