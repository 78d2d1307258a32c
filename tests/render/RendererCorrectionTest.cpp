// The photo correction measured on rendered pixels of generated fixtures.
#include "RenderTestSupport.h"

#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <thread>

using vips::VImage;

namespace {

using Means = std::vector<std::vector<double>>; // per patch, per band (linear light)

// 8-bit sRGB patches: mid grey, dark grey, light grey, muted red, green, blue.
const std::vector<std::vector<double>> kChart = {{128, 128, 128}, {50, 50, 50},   {220, 220, 220},
                                                 {180, 90, 80},   {70, 150, 80}, {60, 80, 170}};
// Indexes into kChart; patches from kRed onward are the coloured ones.
constexpr int kGrey = 0, kDark = 1, kLight = 2, kRed = 3;

// The chart is loaded once per suite through Renderer::load, so every test corrects the same
// linear image; chart points into loaded and becomes invalid once TearDownTestSuite deletes it.
class RendererCorrection : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        loaded = new rt::LoadedChart(kChart);
        chart = &loaded->image;
    }
    static void TearDownTestSuite()
    {
        delete loaded;
        loaded = nullptr;
        chart = nullptr;
    }

    // One mean per kChart patch, taken from the inner half of each 32-pixel square so that
    // neighbouring patches do not mix in.
    static Means measure(const VImage& img)
    {
        Means out;
        for (int i = 0; i < int(kChart.size()); ++i)
            out.push_back(rt::patch(img, i));
        return out;
    }

    // Starts from default Adjustments, lets the lambda change them, and corrects the shared chart;
    // presetSharpness goes to corrected as its third argument.
    static VImage correct(const std::function<void(Adjustments&)>& change, double presetSharpness = 0)
    {
        Adjustments a;
        change(a);
        return Renderer::shared().corrected(*chart, a, presetSharpness);
    }

    static inline rt::LoadedChart* loaded = nullptr;
    static inline VImage* chart = nullptr;
};

// Spread between the largest and smallest of the first three bands: zero for a neutral grey, and
// any alpha band is ignored.
double chroma(const std::vector<double>& px)
{
    return *std::max_element(px.begin(), px.begin() + 3) - *std::min_element(px.begin(), px.begin() + 3);
}

TEST_F(RendererCorrection, EachStepMovesThePixelsItShould)
{
    struct Row {
        const char* what;
        std::function<void(Adjustments&)> change;
        std::function<void(const Means& before, const Means& after)> check;
    };
    // Builds a check that the given band of every patch is multiplied by factor while the other
    // bands stay put; band -1 scales all three bands, as density does.
    auto scaled = [](int band, double factor) {
        return [band, factor](const Means& before, const Means& after) {
            for (size_t p = 0; p < before.size(); ++p)
                for (int b = 0; b < 3; ++b)
                    EXPECT_NEAR(after[p][b], before[p][b] * (b == band || band < 0 ? factor : 1.0), 1e-4)
                        << "patch " << p << " band " << b;
        };
    };
    // Each row changes one setting and checks the linear means; e.g. density -2 expects every band
    // times 2^0.16 ≈ 1.117, and density +3 times 2^-0.24 ≈ 0.847.
    const Row rows[] = {
        {"yellow +5 multiplies blue by 1.1", [](Adjustments& a) { a.y = 5; }, scaled(2, 1.1)},
        {"magenta -5 multiplies green by 0.9", [](Adjustments& a) { a.m = -5; }, scaled(1, 0.9)},
        {"cyan +3 multiplies red by 1.06", [](Adjustments& a) { a.c = 3; }, scaled(0, 1.06)},
        {"density -2 brightens by 0.16 EV", [](Adjustments& a) { a.d = -2; }, scaled(-1, std::exp2(0.16))},
        {"density +3 darkens by 0.24 EV", [](Adjustments& a) { a.d = 3; }, scaled(-1, std::exp2(-0.24))},
        {"brightness 0.4 adds 0.1 of light",
         [](Adjustments& a) { a.brightness = 0.4; },
         [](const Means& before, const Means& after) {
             // Brightness 0.4 adds 0.1 to every band of every patch, grey or coloured.
             for (size_t p = 0; p < before.size(); ++p)
                 for (int b = 0; b < 3; ++b)
                     EXPECT_NEAR(after[p][b], before[p][b] + 0.1, 1e-4);
         }},
        {"contrast spreads the tones apart",
         [](Adjustments& a) { a.contrast = 0.6; },
         [](const Means& before, const Means& after) {
             // Only green is compared here; the grey patches have equal bands anyway.
             EXPECT_GT(after[kLight][1], before[kLight][1]);
             EXPECT_LT(after[kDark][1], before[kDark][1]);
             // The gap between light and mid grey must widen, so the tones are spread and not just
             // shifted.
             EXPECT_GT(after[kLight][1] - after[kGrey][1], before[kLight][1] - before[kGrey][1]);
         }},
        {"saturation -1 leaves grey",
         [](Adjustments& a) { a.saturation = -1; },
         [](const Means&, const Means& after) {
             // Every patch, including the coloured ones, must end with near-zero chroma.
             for (const auto& px : after)
                 EXPECT_NEAR(chroma(px), 0, 1e-5);
         }},
        {"saturation 0.5 strengthens colour",
         [](Adjustments& a) { a.saturation = 0.5; },
         [](const Means& before, const Means& after) {
             // Only the coloured patches are checked; the greys have no chroma to scale. Each must
             // gain more than 30%.
             for (size_t p = kRed; p < before.size(); ++p)
                 EXPECT_GT(chroma(after[p]), 1.3 * chroma(before[p])) << "patch " << p;
         }},
        {"black and white gives equal channels whatever the saturation",
         [](Adjustments& a) {
             // Saturation is set as well, to show that black and white overrides it.
             a.blackWhite = true;
             a.saturation = 0.5;
         },
         [](const Means&, const Means& after) {
             for (const auto& px : after) {
                 EXPECT_NEAR(px[0], px[1], 1e-5);
                 EXPECT_NEAR(px[1], px[2], 1e-5);
             }
         }},
        {"sepia is warm: red above green above blue",
         [](Adjustments& a) { a.sepia = true; },
         [](const Means&, const Means& after) {
             // Every patch, the greys included, must come out with red above green above blue.
             for (const auto& px : after) {
                 EXPECT_GT(px[0], px[1]);
                 EXPECT_GT(px[1], px[2]);
             }
         }},
    };
    // Measured once; each row corrects the untouched chart afresh, so rows cannot affect one
    // another.
    const Means before = measure(*chart);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.check(before, measure(correct(row.change)));
    }
}

TEST_F(RendererCorrection, StepsThatMustGiveTheSamePicture)
{
    // Turns each lambda into a std::function so that rows with different lambda types fit one
    // struct.
    auto with = [](std::function<void(Adjustments&)> f) { return f; };
    struct Row {
        const char* what;
        std::function<void(Adjustments&)> a, b;
        // Passed to corrected as presetSharpness for each side.
        double sharpnessA = 0, sharpnessB = 0;
    };
    // Each pair must render byte-identical images: autoStrength acts as 1, level as -5..5, and an
    // empty or unknown mode as standard. Photo 20 plus preset 10 equals photo 40, so both sums, 30
    // and 40, reach the same cap.
    const Row rows[] = {
        {"sepia ignores the saturation", with([](Adjustments& a) { a.sepia = true; a.saturation = 0.5; }),
         with([](Adjustments& a) { a.sepia = true; })},
        {"autoStrength 1.5 acts as 1", with([](Adjustments& a) { a.isAuto = true; a.autoStrength = 1.5; }),
         with([](Adjustments& a) { a.isAuto = true; a.autoStrength = 1; })},
        {"empty mode acts as standard", with([](Adjustments& a) { a.isAuto = true; a.mode = QString(); }),
         with([](Adjustments& a) { a.isAuto = true; a.mode = QStringLiteral("standard"); })},
        {"unknown mode acts as standard", with([](Adjustments& a) { a.isAuto = true; a.mode = QStringLiteral("Portrait"); }),
         with([](Adjustments& a) { a.isAuto = true; a.mode = QStringLiteral("standard"); })},
        {"level 9 acts as 5",
         with([](Adjustments& a) { a.isAuto = true; a.mode = QStringLiteral("scenery"); a.level = 9; }),
         with([](Adjustments& a) { a.isAuto = true; a.mode = QStringLiteral("scenery"); a.level = 5; })},
        {"level -9 acts as -5",
         with([](Adjustments& a) { a.isAuto = true; a.mode = QStringLiteral("sunset"); a.level = -9; }),
         with([](Adjustments& a) { a.isAuto = true; a.mode = QStringLiteral("sunset"); a.level = -5; })},
        {"sharpening is capped at 2", with([](Adjustments& a) { a.sharpness = 20; }),
         with([](Adjustments& a) { a.sharpness = 40; }), 10, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // rt::identical compares size, bands, format and raw bytes.
        EXPECT_TRUE(rt::identical(correct(row.a, row.sharpnessA), correct(row.b, row.sharpnessB)));
    }

    // …and the ones that must not.
    EXPECT_FALSE(rt::identical(
        correct(with([](Adjustments& a) { a.isAuto = true; a.mode = QStringLiteral("scenery"); a.level = 5; })),
        correct(with([](Adjustments& a) { a.isAuto = true; a.mode = QStringLiteral("scenery"); a.level = 0; }))));
    // 20 alone must differ from 40, so 20 lies below the cap.
    EXPECT_FALSE(rt::identical(correct(with([](Adjustments& a) { a.sharpness = 20; })),
                               correct(with([](Adjustments& a) { a.sharpness = 40; }))));
}

TEST_F(RendererCorrection, AutoStrengthZeroChangesNothing)
{
    Adjustments a;
    a.isAuto = true;
    a.autoStrength = 0;
    a.mode = QStringLiteral("film");
    const VImage out = Renderer::shared().corrected(*chart, a, 0);
    // The very same VipsImage pointer comes back, so zero strength adds no operation at all.
    EXPECT_EQ(out.get_image(), chart->get_image());
}

TEST_F(RendererCorrection, SharpeningRaisesEdgeContrast)
{
    // A soft vertical edge from dark to light grey.
    const VImage edge = (VImage::black(64, 16, VImage::option()->set("bands", 3)) + 60)
                            .insert(VImage::black(32, 16, VImage::option()->set("bands", 3)) + 190, 32, 0)
                            .cast(VIPS_FORMAT_UCHAR)
                            .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    QTemporaryDir d;
    const QString file = d.filePath(QStringLiteral("edge.png"));
    edge.pngsave(rt::utf8(file).c_str());
    // Saved to PNG and loaded back, so the edge is in the renderer's linear working format.
    const VImage loaded = Renderer::shared().load(file);

    auto edgeSpan = [](const VImage& img) {
        // Green band of the 8-bit sRGB rendering along row 8, x 24 to 39, which straddles the step
        // at x 32; sharpening overshoot on both sides widens max minus min.
        const VImage row = rt::srgb8(img)[1].crop(24, 8, 16, 1);
        return row.max() - row.min();
    };
    double previous = edgeSpan(loaded);
    // Each stronger setting must beat the previous span, starting from the unsharpened picture.
    for (double s : {2.0, 8.0, 25.0}) {
        Adjustments a;
        a.sharpness = s;
        const double span = edgeSpan(Renderer::shared().corrected(loaded, a, 0));
        EXPECT_GT(span, previous) << "sharpness " << s;
        previous = span;
    }
    // The preset's sharpness adds to the photo's.
    Adjustments a;
    a.sharpness = 3;
    // Photo sharpness 3 with preset 5 must match photo sharpness 8 with no preset, byte for byte.
    EXPECT_TRUE(rt::identical(Renderer::shared().corrected(loaded, a, 5),
                              Renderer::shared().corrected(loaded, Adjustments{.sharpness = 8}, 0)));
}

TEST_F(RendererCorrection, NightIgnoresTheAutomaticEnhancement)
{
    // Two pictures sharing the chart on top; below it, one is dark and one
    // bright. The automatic enhancement judges the whole picture, so it
    // treats the shared chart differently; the night mode must not.
    const VImage top = rt::patches(kChart);
    // Both lower parts are the chart's width and 96 rows tall: one at level 8, one at level 245.
    const VImage darkBelow = (VImage::black(top.width(), 96, VImage::option()->set("bands", 3)) + 8).cast(VIPS_FORMAT_UCHAR);
    const VImage brightBelow = (VImage::black(top.width(), 96, VImage::option()->set("bands", 3)) + 245).cast(VIPS_FORMAT_UCHAR);
    QTemporaryDir d;
    auto save = [&](const VImage& below, const char* name) {
        const QString file = d.filePath(QString::fromLatin1(name));
        top.join(below, VIPS_DIRECTION_VERTICAL)
            .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
            .pngsave(rt::utf8(file).c_str());
        return Renderer::shared().load(file);
    };
    const VImage a = save(darkBelow, "a.png");
    const VImage b = save(brightBelow, "b.png");
    // The top 32 rows, the strip of chart patches the two pictures share.
    auto chartOf = [&](const VImage& img) { return img.crop(0, 0, top.width(), 32); };

    for (qint64 level : {-5, 0, 5}) {
        SCOPED_TRACE(level);
        const VImage na = Renderer::shared().sceneCorrected(a, CorrectionMode::night, level);
        const VImage nb = Renderer::shared().sceneCorrected(b, CorrectionMode::night, level);
        // The chart strips must match byte for byte whatever lies below, so the night result may
        // not depend on statistics of the whole picture.
        EXPECT_TRUE(rt::identical(chartOf(na), chartOf(nb)));
        // Night darkens: exposure down, never lifted.
        for (int p = 0; p < int(kChart.size()); ++p)
            EXPECT_LT(rt::patch(na, p)[1], rt::patch(a, p)[1]);
    }
    // With the standard mode the strips differ, which shows the two pictures really do steer the
    // automatic enhancement.
    const VImage sa = Renderer::shared().sceneCorrected(a, CorrectionMode::standard, 0);
    const VImage sb = Renderer::shared().sceneCorrected(b, CorrectionMode::standard, 0);
    EXPECT_FALSE(rt::identical(chartOf(sa), chartOf(sb)));
}

TEST_F(RendererCorrection, PortraitBacklightAndSouvenirNeverDarkenAPixel)
{
    QTemporaryDir d;
    // A dim, flat picture (the enhancement stretches it) and a contrasty one
    // (the enhancement darkens its midtones), plus a real portrait.
    const QString dim = d.filePath(QStringLiteral("dim.png"));
    // Red ramps from 40 to about 71.75 across x (0..127 / 4), green from 30 to about 61.67 down y
    // (0..95 / 3), and blue stays at 50.
    VImage::bandjoin({VImage::xyz(128, 96)[0] / 4 + 40, VImage::xyz(128, 96)[1] / 3 + 30, VImage::black(128, 96) + 50})
        .cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
        .pngsave(rt::utf8(dim).c_str());
    const QString harsh = d.filePath(QStringLiteral("harsh.png"));
    // Black, white, near-white, light grey and pure red patches.
    rt::patches({{0, 0, 0}, {255, 255, 255}, {250, 240, 230}, {200, 200, 200}, {255, 0, 0}})
        .pngsave(rt::utf8(harsh).c_str());
    const QStringList files{dim, harsh, QStringLiteral(KIRI_SOURCE_DIR "/tests/render/fixtures/astronaut.jpg")};

    for (const QString& file : files) {
        const VImage src = Renderer::shared().load(file);
        for (CorrectionMode mode : {CorrectionMode::portrait, CorrectionMode::backlight, CorrectionMode::souvenir}) {
            for (qint64 level : {-5, 0, 5}) {
                SCOPED_TRACE(rt::utf8(file + QLatin1Char(' ') + mode.rawValue() + QLatin1Char(' ') + QString::number(level)));
                const VImage out = Renderer::shared().sceneCorrected(src, mode, level);
                // The smallest of all output minus input differences must be at least zero, for
                // every file, mode and level and in every band.
                EXPECT_GE((out - src).min(), 0.0);
            }
        }
    }
}

TEST_F(RendererCorrection, EveryModeKeepsThePictureAndHasItsCharacter)
{
    const VImage standard = Renderer::shared().sceneCorrected(*chart, CorrectionMode::standard, 0);
    // Mean red over mean blue of the whole image.
    auto warmth = [](const VImage& img) { return rt::mean(img)[0] / rt::mean(img)[2]; };
    for (CorrectionMode mode : CorrectionMode::allCases()) {
        SCOPED_TRACE(rt::utf8(mode.rawValue()));
        const VImage out = Renderer::shared().sceneCorrected(*chart, mode, 0);
        EXPECT_EQ(out.width(), chart->width());
        EXPECT_EQ(out.height(), chart->height());
        EXPECT_EQ(out.bands(), 3);
        EXPECT_EQ(out.format(), VIPS_FORMAT_FLOAT);
        // A NaN or infinity anywhere would make the average non-finite.
        EXPECT_TRUE(std::isfinite(out.avg()));
        if (mode == CorrectionMode::sunset || mode == CorrectionMode::redLeaves) {
            // At least 2% warmer than the standard rendering.
            EXPECT_GT(warmth(out), warmth(standard) * 1.02);
        }
        if (mode == CorrectionMode::scenery || mode == CorrectionMode::flower) {
            // The red patch must have more chroma than under the standard mode.
            EXPECT_GT(chroma(rt::patch(out, kRed)), chroma(rt::patch(standard, kRed)));
        }
        if (mode == CorrectionMode::film) { // lifted blacks
            // The dark patch's blue band must sit above its standard value.
            EXPECT_GT(rt::patch(out, kDark)[2], rt::patch(standard, kDark)[2]);
        }
    }
}

TEST_F(RendererCorrection, ThreadsRenderingAtOnceGetTheSamePictures)
{
    const QString portrait = QStringLiteral(KIRI_SOURCE_DIR "/tests/render/fixtures/astronaut.jpg");
    // Six mixes of settings; anything not set keeps its default.
    std::vector<Adjustments> work(6);
    work[0].isAuto = true;
    work[1].isAuto = true;
    work[1].mode = QStringLiteral("backlight");
    work[2].smoothSkin = 0.6;
    work[3].noise = 0.5;
    work[3].sepia = true;
    work[4].y = 3;
    work[4].sharpness = 4;
    work[5].isAuto = true;
    work[5].mode = QStringLiteral("film");
    work[5].smoothSkin = 0.3;

    auto render = [&](const Adjustments& a) {
        // Each render loads the portrait afresh with a 200-pixel limit, corrects it with preset
        // sharpness 1, and returns the 8-bit sRGB bytes.
        return rt::raster(rt::srgb8(Renderer::shared().corrected(Renderer::shared().load(portrait, 200), a, 1)));
    };
    // Rendered one after another to give the reference bytes.
    std::vector<QByteArray> alone;
    for (const Adjustments& a : work)
        alone.push_back(render(a));

    std::vector<QByteArray> together(work.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < work.size(); ++i)
        threads.emplace_back([&, i] { together[i] = render(work[i]); });
    for (std::thread& t : threads)
        t.join();
    for (size_t i = 0; i < work.size(); ++i)
        EXPECT_EQ(together[i], alone[i]) << "work " << i;
}

} // namespace
