// An image made line by line from others: right samples, any tile shape, and
// it outlives the images it was made from.
#include "RenderTestSupport.h"

#include "render/LineOp.h"

using vips::VImage;

TEST(LineOp, ComputesFromItsInputsAfterTheyAreGone)
{
    Renderer::shared();
    VImage out;
    {
        // Made in a scope: only the result keeps the inputs alive.
        const VImage xy = VImage::xyz(300, 170);
        const VImage a = xy[0].gaussblur(2); // float, computed in tiles
        const VImage b = VImage::bandjoin({xy[1], xy[0] + xy[1], xy[0]}).cast(VIPS_FORMAT_UCHAR); // cast to float
        out = LineOp::make({a, b}, 3, [](const float* const* in, void* line, int width) {
            auto* q = static_cast<float*>(line);
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    q[3 * x + c] = 2 * in[0][x] + in[1][3 * x + c];
        });
    }
    ASSERT_EQ(out.width(), 300);
    ASSERT_EQ(out.height(), 170);
    ASSERT_EQ(out.bands(), 3);
    ASSERT_EQ(out.format(), VIPS_FORMAT_FLOAT);

    const VImage xy = VImage::xyz(300, 170);
    const VImage expected = xy[0].gaussblur(2) * 2
        + VImage::bandjoin({xy[1], xy[0] + xy[1], xy[0]}).cast(VIPS_FORMAT_UCHAR).cast(VIPS_FORMAT_FLOAT);
    EXPECT_LT((out.copy_memory() - expected).abs().max(), 1e-3);
}

TEST(LineOp, WritesTheFormatAskedFor)
{
    Renderer::shared();
    const VImage ramp = VImage::xyz(256, 4)[0].cast(VIPS_FORMAT_FLOAT);
    const VImage out = LineOp::make(
        {ramp}, 1,
        [](const float* const* in, void* line, int width) {
            auto* q = static_cast<unsigned char*>(line);
            for (int x = 0; x < width; ++x)
                q[x] = static_cast<unsigned char>(255 - in[0][x]);
        },
        VIPS_FORMAT_UCHAR);
    ASSERT_EQ(out.format(), VIPS_FORMAT_UCHAR);
    EXPECT_EQ(out.getpoint(0, 0)[0], 255);
    EXPECT_EQ(out.getpoint(255, 3)[0], 0);
    EXPECT_EQ(out.avg(), 127.5);
}
