// The JPEG made on the calling thread holds the same samples as vips's own
// saver with the print settings, whatever the shape of the tiles.
#include "RenderTestSupport.h"

#include "render/JpegEncoder.h"

using vips::VImage;

namespace {

constexpr int kQuality = 95;

// A colourful 8-bit picture with edges, `w` × `h`.
VImage picture(int w, int h)
{
    const VImage xy = VImage::xyz(w, h);
    const VImage rgb = VImage::bandjoin({xy[0] * 255 / w, xy[1] * 255 / h, ((xy[0] * 7 + xy[1] * 3) % 256)});
    return rgb.cast(VIPS_FORMAT_UCHAR).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

// Random samples, fixed once computed.
VImage noise(int w, int h)
{
    auto channel = [&] { return VImage::gaussnoise(w, h, VImage::option()->set("sigma", 80)); };
    return VImage::bandjoin({channel(), channel(), channel()})
        .cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
        .copy_memory();
}

QByteArray vipsJpeg(const VImage& image)
{
    VipsBlob* blob = image.jpegsave_buffer(VImage::option()
                                               ->set("Q", kQuality)
                                               ->set("subsample_mode", VIPS_FOREIGN_SUBSAMPLE_OFF)
                                               ->set("strip", true));
    size_t size = 0;
    const void* bytes = vips_blob_get(blob, &size);
    QByteArray out(static_cast<const char*>(bytes), qsizetype(size));
    vips_area_unref(VIPS_AREA(blob));
    return out;
}

VImage decoded(const QByteArray& jpeg)
{
    return VImage::new_from_buffer(jpeg.constData(), size_t(jpeg.size()), "").copy_memory();
}

int tileWidth(const VImage& image)
{
    int w = 0, h = 0, lines = 0;
    vips_get_tile_size(image.get_image(), &w, &h, &lines);
    return w;
}

} // namespace

TEST(JpegEncoder, SamplesEqualVipsSaverForEveryTileShape)
{
    Renderer::shared();
    // A memory picture is computed in full-width strips; a blurred one in
    // square tiles that are put together into lines; odd sizes leave partial
    // tiles at the right and bottom.
    const VImage blurred = picture(1501, 517).gaussblur(1.5).cast(VIPS_FORMAT_UCHAR);
    ASSERT_LT(tileWidth(blurred), 1501);
    const std::vector<std::pair<const char*, VImage>> cases = {
        {"strips", picture(640, 130).copy_memory()},
        {"square tiles", blurred},
        {"one pixel", picture(1, 1)},
        // Noise compresses to more than the byte per pixel reserved for it,
        // so the output grows while libjpeg writes.
        {"noise", noise(300, 200)},
    };
    for (const auto& [name, image] : cases) {
        SCOPED_TRACE(name);
        const std::optional<QByteArray> ours = JpegEncoder::encode(image, kQuality);
        ASSERT_TRUE(ours.has_value());
        const VImage mine = decoded(*ours);
        const VImage theirs = decoded(vipsJpeg(image));
        ASSERT_EQ(mine.width(), image.width());
        ASSERT_EQ(mine.height(), image.height());
        ASSERT_EQ(mine.bands(), 3);
        EXPECT_EQ((mine - theirs).abs().max(), 0.0);
    }
}

TEST(JpegEncoder, RefusesWhatItCannotEncode)
{
    Renderer::shared();
    // A damaged file whose pixels fail only when computed, after much of the
    // page has been compressed.
    QByteArray damaged = vipsJpeg(picture(1600, 1200));
    damaged.truncate(damaged.size() * 2 / 3);
    const VImage failing = VImage::new_from_buffer(damaged.constData(), size_t(damaged.size()), "",
                                                   VImage::option()
                                                       ->set("fail_on", VIPS_FAIL_ON_TRUNCATED)
                                                       ->set("access", VIPS_ACCESS_SEQUENTIAL));
    EXPECT_FALSE(JpegEncoder::encode(failing, kQuality).has_value());
    EXPECT_STREQ(vips_error_buffer(), "");

    EXPECT_FALSE(JpegEncoder::encode(picture(20, 10).bandjoin_const({255}), kQuality).has_value());
    EXPECT_FALSE(JpegEncoder::encode(picture(20, 10).cast(VIPS_FORMAT_USHORT), kQuality).has_value());
}
