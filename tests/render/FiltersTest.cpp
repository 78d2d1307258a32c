// The named filters: each keeps the picture's size and alpha and has its
// documented effect, measured on small generated images in linear light.
#include "RenderTestSupport.h"

#include "render/Filters.h"

#include <functional>

using vips::VImage;

namespace {

VImage linearConstant(int w, int h, std::vector<double> rgb)
{
    // Adds one constant per band to a black three-band image, then tags the float result as scRGB,
    // the linear colour space the filters expect.
    return (VImage::black(w, h, VImage::option()->set("bands", 3)) + rgb)
        .cast(VIPS_FORMAT_FLOAT)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
}

// A colourful linear picture with a varying alpha band.
VImage sample()
{
    const VImage xy = VImage::xyz(48, 40).cast(VIPS_FORMAT_FLOAT);
    // Colour bands run from 0 to below 1: x/48, y/40 and (x+y)/88. The alpha band is x*5, so it
    // spans 0 to 235, not 0 to 1.
    const VImage rgb = VImage::bandjoin({xy[0] / 48, xy[1] / 40, (xy[0] + xy[1]) / 88});
    return rgb.bandjoin(xy[0] * 5).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
}

class FiltersTest : public ::testing::Test {
protected:
    void SetUp() override { Renderer::shared(); }
};

TEST_F(FiltersTest, EveryFilterKeepsSizeAndAlpha)
{
    const VImage in = sample();
    // The other image borrows the sample's alpha band, so blends with it can keep the alpha
    // exactly whether or not they mix alpha.
    const VImage other = linearConstant(48, 40, {0.2, 0.3, 0.4}).bandjoin(in[3]);
    // The mask is centred on the 48 x 40 picture with radii 5 and 15.
    const VImage mask = Filters::radialGradient(48, 40, 24, 20, 5, 15);
    const std::vector<std::pair<const char*, std::function<VImage(const VImage&)>>> filters = {
        {"noiseReduction", [](const VImage& i) { return Filters::noiseReduction(i, 0.04, 0.4); }},
        {"dissolve", [&](const VImage& i) { return Filters::dissolve(i, other, 0.3); }},
        {"colorMatrix", [](const VImage& i) { return Filters::colorMatrix(i, {1.1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0.9, 0}); }},
        {"exposure", [](const VImage& i) { return Filters::exposure(i, 0.5); }},
        {"colorControls", [](const VImage& i) { return Filters::colorControls(i, 0.1, 1.2, 0.5); }},
        {"sepiaTone", [](const VImage& i) { return Filters::sepiaTone(i, 0.85); }},
        {"sharpenLuminance", [](const VImage& i) { return Filters::sharpenLuminance(i, 1.0); }},
        {"vibrance", [](const VImage& i) { return Filters::vibrance(i, 0.5); }},
        {"temperatureAndTint", [](const VImage& i) { return Filters::temperatureAndTint(i, {6500, 0}, {5000, 20}); }},
        {"highlightShadow", [](const VImage& i) { return Filters::highlightShadow(i, 0.6, 0.5); }},
        {"lightenBlend", [&](const VImage& i) { return Filters::lightenBlend(i, other); }},
        {"photoEffectTransfer", [](const VImage& i) { return Filters::photoEffectTransfer(i); }},
        {"gaussianBlurClamped", [](const VImage& i) { return Filters::gaussianBlurClamped(i, 3); }},
        {"blendWithMask", [&](const VImage& i) { return Filters::blendWithMask(i, other, mask); }},
    };
    for (const auto& [name, filter] : filters) {
        SCOPED_TRACE(name);
        const VImage out = filter(in);
        EXPECT_EQ(out.width(), 48);
        EXPECT_EQ(out.height(), 40);
        ASSERT_EQ(out.bands(), 4);
        EXPECT_EQ(out.format(), VIPS_FORMAT_FLOAT);
        EXPECT_EQ(out.interpretation(), VIPS_INTERPRETATION_scRGB);
        if (std::string(name) != "gaussianBlurClamped") { // a blur also softens the alpha
            // rt::identical requires the alpha band to be unchanged exactly, not merely close.
            EXPECT_TRUE(rt::identical(out[3], in[3]));
        }
    }
}

TEST_F(FiltersTest, BlurWithClampedEdgesKeepsAFlatPictureFlat)
{
    const VImage flat = linearConstant(40, 30, {0.5, 0.25, 0.75});
    const VImage blurred = Filters::gaussianBlurClamped(flat, 6);
    for (int b = 0; b < 3; ++b) {
        // Every pixel, borders included, stays within 1e-5 of the constant. A blur padding with
        // black would darken the edges and fail this.
        EXPECT_NEAR(blurred[b].min(), flat[b].avg(), 1e-5);
        EXPECT_NEAR(blurred[b].max(), flat[b].avg(), 1e-5);
    }
    // It does blur: a sharp step becomes a ramp.
    const VImage step = linearConstant(40, 10, {0, 0, 0}).insert(linearConstant(20, 10, {1, 1, 1}), 20, 0);
    const double beside = Filters::gaussianBlurClamped(step, 3).getpoint(18, 5)[0];
    EXPECT_GT(beside, 0.2);
    EXPECT_LT(beside, 0.5);
}

TEST_F(FiltersTest, RadialGradientAndMaskBlend)
{
    const VImage g = Filters::radialGradient(101, 101, 50.5, 50.5, 10, 30);
    EXPECT_EQ(g.bands(), 1);
    struct Row {
        int x;
        double value;
    };
    // Distances from the centre along the middle row: inside radius0, the ramp, beyond radius1.
    for (const Row& r : {Row{50, 1.0}, Row{59, 1.0}, Row{70, 0.5}, Row{80, 0.0}, Row{100, 0.0}})
        EXPECT_NEAR(g.getpoint(r.x, 50)[0], r.value, 1e-5) << r.x;

    const VImage fore = linearConstant(101, 101, {1, 0, 0});
    const VImage back = linearConstant(101, 101, {0, 0, 1});
    // Where the mask is 1 the result is the red foreground, where it is 0 the blue background, and
    // where it is 0.5 an even mix.
    const VImage mixed = Filters::blendWithMask(fore, back, g);
    EXPECT_NEAR(mixed.getpoint(50, 50)[0], 1.0, 1e-6);
    EXPECT_NEAR(mixed.getpoint(100, 50)[2], 1.0, 1e-6);
    EXPECT_NEAR(mixed.getpoint(70, 50)[0], 0.5, 1e-5);
}

TEST_F(FiltersTest, ColourFiltersHaveTheirDocumentedEffect)
{
    const VImage grey = linearConstant(8, 8, {0.2, 0.2, 0.2});
    const VImage pale = linearConstant(8, 8, {0.30, 0.25, 0.22});
    const VImage vivid = linearConstant(8, 8, {0.60, 0.05, 0.02});
    auto px = [](const VImage& i) { return i.getpoint(4, 4); };
    // Relative spread between red and blue: the pale colour gives (0.30 - 0.22) / 0.30, about
    // 0.27, and the vivid one (0.60 - 0.02) / 0.60, about 0.97.
    auto chroma = [&](const VImage& i) { auto p = px(i); return (p[0] - p[2]) / p[0]; };

    // Temperature: the same white is no change; a lower target warms.
    EXPECT_NEAR(px(Filters::temperatureAndTint(grey, {6500, 0}, {6500, 0}))[2], 0.2, 1e-6);
    const auto warm = px(Filters::temperatureAndTint(grey, {6500, 0}, {5600, 0}));
    // Warming must leave red more than 10% above blue on what was a neutral grey.
    EXPECT_GT(warm[0], warm[2] * 1.1);

    // Vibrance: grey stays grey; a pale colour gains more than a vivid one.
    const auto g = px(Filters::vibrance(grey, 0.5));
    EXPECT_NEAR(g[0], g[2], 1e-6);
    // The comparison is of gain ratios, so the pale colour must grow its chroma by a larger factor
    // than the vivid one.
    EXPECT_GT(chroma(Filters::vibrance(pale, 0.5)) / chroma(pale),
              chroma(Filters::vibrance(vivid, 0.5)) / chroma(vivid));

    // Shadow lift brightens darks more than lights and never darkens.
    const VImage x = VImage::xyz(100, 1)[0].cast(VIPS_FORMAT_FLOAT) / 99;
    const VImage ramp = VImage::bandjoin({x, x, x})
                            .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
    const VImage lifted = Filters::highlightShadow(ramp, 0.6, 1);
    EXPECT_GE((lifted - ramp).min(), 0.0);
    // At pixel 5 the input is about 0.05 and at pixel 80 about 0.81; the darker one must gain by
    // the larger factor.
    EXPECT_GT(lifted.getpoint(5, 0)[0] / ramp.getpoint(5, 0)[0], lifted.getpoint(80, 0)[0] / ramp.getpoint(80, 0)[0]);
    // Highlights come down when asked.
    EXPECT_LT(Filters::highlightShadow(ramp, 0, 0.3).getpoint(80, 0)[0], ramp.getpoint(80, 0)[0]);

    // The film look lifts black and warms.
    const auto film = px(Filters::photoEffectTransfer(linearConstant(8, 8, {0, 0, 0})));
    EXPECT_GT(film[0], film[2]);
    // Black input comes out with red above blue and blue above zero.
    EXPECT_GT(film[2], 0.0);

    // Lighten blend is the per-channel maximum.
    const auto light = px(Filters::lightenBlend(pale, vivid));
    // The samples are single precision, so the maximum is compared with the float 0.6, not the
    // double.
    EXPECT_DOUBLE_EQ(light[0], 0.60f);
    EXPECT_DOUBLE_EQ(light[1], 0.25f);
}

TEST_F(FiltersTest, NoiseReductionSmoothsNoiseButKeepsEdges)
{
    // A fixed seed makes the noise the same on every run; sigma 0.01 is small against the 0.6
    // step.
    const VImage noise = VImage::gaussnoise(64, 32, VImage::option()->set("sigma", 0.01)->set("mean", 0.0)->set("seed", 7));
    // The left half is 0.3 and the right half, from x = 32, is 0.9.
    const VImage base = linearConstant(64, 32, {0.3, 0.3, 0.3}).insert(linearConstant(32, 32, {0.9, 0.9, 0.9}), 32, 0);
    const VImage noisy = (base + noise).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
    const VImage clean = Filters::noiseReduction(noisy, 0.04, 0.4);
    // The green band is measured in a 20 x 24 crop wholly inside the left half, away from the
    // step, so only the noise counts.
    auto deviation = [](const VImage& i) { return i[1].crop(4, 4, 20, 24).deviate(); };
    EXPECT_LT(deviation(clean), deviation(noisy) * 0.6);
    // The step between the halves stays as sharp as it was.
    EXPECT_GT(clean.getpoint(33, 16)[1] - clean.getpoint(30, 16)[1], 0.55);
}

} // namespace
