// The automatic enhancement leaves a good photo alone and improves a poor one.
#include "RenderTestSupport.h"

#include "render/AutoEnhance.h"

#include <QTemporaryDir>

#include <algorithm>
#include <functional>

using vips::VImage;

namespace {

// The fixture path is joined to the source-dir macro by string-literal concatenation at compile
// time.
const char* const kPortrait = KIRI_SOURCE_DIR "/tests/render/fixtures/astronaut.jpg";

// Perceptual luminance of an 8-bit sRGB raster: mean and the spread between
// its 2nd and 98th percentiles (0–255).
struct Tone {
    double mean, spread;
};
Tone tone(const VImage& srgb)
{
    const VImage y = srgb.colourspace(VIPS_INTERPRETATION_B_W);
    // On 8-bit luminance hist_find gives 256 bins; hist_cum makes each bin count every pixel at or
    // below it, so the last bin holds the pixel count.
    const VImage hist = y.hist_find().hist_cum();
    const double total = hist.getpoint(255, 0)[0];
    // Returns the first level whose cumulative count reaches the share: for 1000 pixels, the 2%
    // point is the first bin holding at least 20 of them.
    auto percentile = [&](double share) {
        for (int i = 0; i < 256; ++i)
            if (hist.getpoint(i, 0)[0] >= share * total)
                return double(i);
        return 255.0;
    };
    return {y.avg(), percentile(0.98) - percentile(0.02)};
}

// Chroma is the largest band minus the smallest, per pixel, averaged: (200, 100, 50) gives 150,
// and any grey pixel gives 0.
double meanChroma(const VImage& srgb)
{
    const VImage hi = (srgb[0] > srgb[1]).ifthenelse(srgb[0], srgb[1]);
    const VImage lo = (srgb[0] < srgb[1]).ifthenelse(srgb[0], srgb[1]);
    const VImage max = (hi > srgb[2]).ifthenelse(hi, srgb[2]);
    const VImage min = (lo < srgb[2]).ifthenelse(lo, srgb[2]);
    // Casting to float before subtracting keeps the difference exact before the average is taken.
    return (max.cast(VIPS_FORMAT_FLOAT) - min).avg();
}

class AutoEnhanceTest : public ::testing::Test {
protected:
    // The shared renderer is set up before any test loads or processes an image.
    void SetUp() override { Renderer::shared(); }
    QTemporaryDir dir;
};

TEST_F(AutoEnhanceTest, AWellExposedNaturalPhotoIsLeftAlone)
{
    const VImage photo = Renderer::shared().load(QString::fromLatin1(kPortrait));
    // A good photo calls for no corrections, and apply() and the standard scene correction both
    // return its pixels unchanged.
    EXPECT_TRUE(AutoEnhance::filters(photo).empty());
    EXPECT_TRUE(rt::identical(AutoEnhance::apply(photo), photo));
    EXPECT_TRUE(rt::identical(Renderer::shared().sceneCorrected(photo, CorrectionMode::standard, 0), photo));
}

TEST_F(AutoEnhanceTest, APoorPhotoIsImproved)
{
    // The portrait spoiled in three ways, in 8-bit sRGB.
    const VImage good = VImage::new_from_file(kPortrait).cast(VIPS_FORMAT_FLOAT);
    // The single-band grey is broadcast across the three colour bands when combined with the
    // colour image.
    const VImage grey = good.colourspace(VIPS_INTERPRETATION_B_W).cast(VIPS_FORMAT_FLOAT);
    struct Row {
        const char* what;
        VImage spoiled;
        QString expected; // a correction the statistics must call for
        std::function<void(const VImage& before, const VImage& after)> check;
    };
    // A full-white 255 becomes about 89 when darkened, and about 174 when flattened, squeezing the
    // range into roughly 85 to 174. The dull row keeps the grey plus only 30% of each pixel's
    // distance from it.
    const Row rows[] = {
        {"dark", good * 0.35, QStringLiteral("toneCurve"),
         [](const VImage& before, const VImage& after) {
             EXPECT_GT(tone(after).mean, tone(before).mean + 30);
             EXPECT_GT(tone(after).spread, tone(before).spread * 1.5);
         }},
        {"flat", good * 0.35 + 85, QStringLiteral("toneCurve"),
         [](const VImage& before, const VImage& after) {
             EXPECT_GT(tone(after).spread, tone(before).spread * 1.4);
         }},
        {"dull", grey + (good - grey) * 0.3, QStringLiteral("vibrance"),
         [](const VImage& before, const VImage& after) {
             EXPECT_GT(meanChroma(after), meanChroma(before) * 1.2);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const QString file = dir.filePath(QString::fromLatin1(row.what) + QStringLiteral(".png"));
        // Each spoiled image is saved as an 8-bit PNG marked sRGB and loaded back through the
        // renderer, so the enhancement sees it as it would a real file.
        row.spoiled.cast(VIPS_FORMAT_UCHAR)
            .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
            .pngsave(rt::utf8(file).c_str());
        const VImage loaded = Renderer::shared().load(file);

        const std::vector<AutoEnhance::Correction> list = AutoEnhance::filters(loaded);
        // The expected correction only has to be among those listed; others may come with it.
        EXPECT_TRUE(std::any_of(list.begin(), list.end(),
                                [&](const AutoEnhance::Correction& c) { return c.name == row.expected; }));
        // Both images are turned to 8-bit sRGB before measuring, so before and after are compared
        // on the same scale.
        row.check(rt::srgb8(loaded), rt::srgb8(AutoEnhance::apply(loaded)));
    }
}

} // namespace
