/*
 * Checks the sample proof functions. The correction pair scales a before and after view into at
 * most 800 pixels on the long side and rejects a missing file with AppError. The proof page is
 * exactly the geometry's 70 dpi pixel size and is filled with the photo. The soft proof converts a
 * raster encoded in a given profile back to opaque sRGB, and returns a null image when the profile
 * bytes cannot be read.
 */
#include "render/SampleProof.h"

#include "PageFixtures.h"

#include "model/AppError.h"
#include "model/Preset.h"
#include "printer/PrintGeometry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SampleProofTest, PairIsReducedToAtMost800Pixels)
{
    QTemporaryDir dir;
    struct Case {
        int w, h;
        QSize expected;
    };
    // The long side becomes 800 with the aspect ratio kept: 4000 × 3000 gives 800 × 600 and 900 ×
    // 1200 gives 600 × 800. 640 × 480 stays as it is, so smaller photos are not enlarged.
    const Case cases[] = {{4000, 3000, {800, 600}}, {640, 480, {640, 480}}, {900, 1200, {600, 800}}};
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("örnek-%1.jpg").arg(c.w));
        pf::saveJPEG(pf::quarters(c.w, c.h), path);
        Adjustments a;
        a.brightness = 0.4;
        const SampleProof::Pair pair = SampleProof::correctionPair(path, a);
        EXPECT_EQ(pair.before.size(), c.expected);
        EXPECT_EQ(pair.after.size(), c.expected);
        // Brightness 0.4 must raise the red mean of the after view by more than 5 levels over the
        // before view.
        EXPECT_GT(pf::mean(pair.after)[0], pf::mean(pair.before)[0] + 5);
    }
    EXPECT_THROW(SampleProof::correctionPair(dir.filePath(QStringLiteral("yok.jpg")), Adjustments()), AppError);
}

TEST(SampleProofTest, ProofIsTheWholePageAt70Dpi)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("foto.jpg"));
    pf::saveJPEG(pf::solid(3000, 2000, pf::red), path);
    Preset p{1, QStringLiteral("10x15"), 102, 152};
    const PrintGeometry g = PrintGeometry::make(p, 152);
    const QImage page = SampleProof::proofPage(path, p, Adjustments(), g, false);
    const auto [w, h] = g.pixels(70);
    EXPECT_EQ(page.size(), QSize(int(w), int(h)));
    // The 20 pixel inset keeps the page edge out of the check, so only the interior has to be red
    // within 12.
    EXPECT_TRUE(pf::looks(page, page.rect().adjusted(20, 20, -20, -20), pf::red, 12));
}

TEST(SampleProofTest, SoftProofBringsAProfileRasterBackToSRGB)
{
    // Mid grey encoded in a linear-response profile is sRGB grey 128.
    const int linear = int(std::lround(std::pow((128 / 255.0 + 0.055) / 1.055, 2.4) * 255));
    QImage raster(8, 8, QImage::Format_RGBA8888);
    raster.fill(QColor(linear, linear, linear));
    const QImage shown = SampleProof::softProof(raster, pf::linearProfileData());
    ASSERT_FALSE(shown.isNull());
    const QColor c = shown.pixelColor(4, 4);
    EXPECT_NEAR(c.red(), 128, 3);
    EXPECT_NEAR(c.green(), 128, 3);
    EXPECT_EQ(c.alpha(), 255);
    // Bytes that are not an ICC profile give a null image rather than an unconverted copy.
    EXPECT_TRUE(SampleProof::softProof(raster, QByteArray("kein Profil")).isNull());
}
