// Linear light to 8-bit sRGB without a profile: vips's own curve, clipped to
// the gamut, through a lookup.
#include "RenderTestSupport.h"

#include "render/OutputTransform.h"

#include <cmath>
#include <limits>

using vips::VImage;

TEST(OutputTransform, SrgbFollowsVipsCurveOverTheWholeRange)
{
    Renderer::shared();
    // Every band a different ramp from below black to above white.
    const int w = 4096, h = 3;
    const VImage x = VImage::xyz(w, h)[0].cast(VIPS_FORMAT_FLOAT) / (w - 1);
    const VImage linear = VImage::bandjoin({x * 1.2 - 0.1, x * x, (x * 0.01)})
                              .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
    const VImage ours = OutputTransform(std::nullopt).apply(linear).cast(VIPS_FORMAT_INT).copy_memory();
    const VImage theirs = linear.colourspace(VIPS_INTERPRETATION_sRGB).cast(VIPS_FORMAT_INT).copy_memory();
    ASSERT_EQ(ours.bands(), 3);
    const VImage diff = (ours - theirs).abs();
    EXPECT_LE(diff.max(), 1.0);
    // Off by one only right at a rounding boundary.
    EXPECT_LT((diff > 0).avg() / 255.0, 0.005);
    EXPECT_EQ(ours.getpoint(0, 0)[0], 0);
    EXPECT_EQ(ours.getpoint(w - 1, 0)[0], 255);
}

TEST(OutputTransform, SrgbGivesBlackForNotANumber)
{
    Renderer::shared();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float samples[6] = {nan, 0.5f, -nan, 1.0f, nan, 0.0f};
    const VImage linear = VImage::new_from_memory(const_cast<float*>(samples), sizeof samples, 2, 1, 3,
                                                  VIPS_FORMAT_FLOAT)
                              .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
    const VImage out = OutputTransform(std::nullopt).apply(linear).copy_memory();
    const std::vector<double> first = out.getpoint(0, 0);
    EXPECT_EQ(first[0], 0);
    EXPECT_EQ(first[1], 188); // linear ½
    EXPECT_EQ(first[2], 0);
    EXPECT_EQ(out.getpoint(1, 0)[0], 255);
}
