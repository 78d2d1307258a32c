// Pixels computed on the calling thread equal vips's own computation, and a
// failing pipeline fails there as it does in vips's sinks.
#include "RenderTestSupport.h"

#include "render/CallingThread.h"

#include <functional>

using vips::VImage;

namespace {

// Float samples with edges and a blur: computed in square tiles, with
// partial tiles at the right and bottom for odd sizes.
VImage blurred(int w, int h)
{
    const VImage xy = VImage::xyz(w, h);
    // The third band wraps modulo 256: at (36, 1) it is 255, and one pixel over at (37, 0) it is
    // 3. This gives the blur sharp edges to carry across tile borders.
    const VImage rgb = VImage::bandjoin({xy[0] * 0.7, xy[1] * 1.3, (xy[0] * 7 + xy[1] * 3) % 256});
    return rgb.cast(VIPS_FORMAT_FLOAT).gaussblur(2.0);
}

QByteArray jpeg(const VImage& image)
{
    // JPEG needs 8-bit samples, so the float picture is cast before saving.
    VipsBlob* blob = image.cast(VIPS_FORMAT_UCHAR).jpegsave_buffer();
    size_t size = 0;
    const void* bytes = vips_blob_get(blob, &size);
    // The bytes are copied into the QByteArray before the blob is unreferenced, so the result does
    // not depend on the blob.
    QByteArray out(static_cast<const char*>(bytes), qsizetype(size));
    vips_area_unref(VIPS_AREA(blob));
    return out;
}

VImage sequential(const QByteArray& bytes, VipsFailOn failOn = VIPS_FAIL_ON_NONE)
{
    // The image reads from the QByteArray's memory, and each caller keeps that array alive while
    // the image is read; failOn chooses which decode faults raise an error.
    return VImage::new_from_buffer(bytes.constData(), size_t(bytes.size()), "",
                                   VImage::option()
                                       ->set("access", VIPS_ACCESS_SEQUENTIAL)
                                       ->set("fail_on", failOn));
}

} // namespace

TEST(CallingThread, MemoryEqualsVipsCopy)
{
    Renderer::shared();
    const QByteArray file = jpeg(blurred(900, 700));
    // Each side gets a pipeline of its own: a sequential decoder is read once.
    const std::vector<std::pair<const char*, std::function<VImage()>>> cases = {
        {"blurred, odd size", [] { return blurred(1501, 517); }},
        {"one pixel", [] { return blurred(1, 1); }},
        {"decoded and reduced on the way", [&] { return sequential(file).resize(0.37); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        // The results must match in size, bands and format before the pixel difference is taken,
        // so these are ASSERTs; a zero maximum difference means equal values everywhere.
        const VImage ours = CallingThread::memory(make());
        const VImage theirs = make().copy_memory();
        ASSERT_EQ(ours.width(), theirs.width());
        ASSERT_EQ(ours.height(), theirs.height());
        ASSERT_EQ(ours.bands(), theirs.bands());
        ASSERT_EQ(ours.format(), theirs.format());
        EXPECT_EQ((ours - theirs).abs().max(), 0.0);
        // A non-null data pointer shows the result is held in memory, not a lazy pipeline.
        EXPECT_NE(vips_image_get_data(ours.get_image()), nullptr);
    }
}

TEST(CallingThread, StripsComeInOrderAndCoverThePicture)
{
    Renderer::shared();
    const VImage image = blurred(1501, 517);
    int next = 0;
    bool whole = true;
    // Each strip must span the full width and start where the previous one ended, and the heights
    // must add up to the image height.
    ASSERT_TRUE(CallingThread::strips(image, [&](VipsRegion* region) {
        whole = whole && region->valid.left == 0 && region->valid.width == image.width()
            && region->valid.top == next;
        next += region->valid.height;
        return true;
    }));
    EXPECT_TRUE(whole);
    EXPECT_EQ(next, image.height());

    int taken = 0;
    // The callback returns true on its first call and false on its second, which stops the walk
    // and makes strips() return false after exactly two strips.
    EXPECT_FALSE(CallingThread::strips(image, [&](VipsRegion*) { return ++taken < 2; }));
    EXPECT_EQ(taken, 2);
}

TEST(CallingThread, DamagedPixelsFail)
{
    Renderer::shared();
    QByteArray damaged = jpeg(blurred(1600, 1200));
    // Cutting the JPEG to two thirds of its bytes leaves a truncated file, which
    // VIPS_FAIL_ON_TRUNCATED turns into an error.
    damaged.truncate(damaged.size() * 2 / 3);
    EXPECT_THROW(CallingThread::memory(sequential(damaged, VIPS_FAIL_ON_TRUNCATED)), vips::VError);
    // The error left by the throw is cleared, so the final check sees only what strips() leaves
    // behind.
    vips_error_clear();
    EXPECT_FALSE(CallingThread::strips(sequential(damaged, VIPS_FAIL_ON_TRUNCATED),
                                       [](VipsRegion*) { return true; }));
    // strips() reports the failure through its return value and leaves the vips error buffer
    // empty.
    EXPECT_STREQ(vips_error_buffer(), "");
}

TEST(CallingThread, OnlyAPictureLimitedToOneThreadIsSingle)
{
    Renderer::shared();
    VImage image = blurred(10, 10);
    // With no concurrency set, the picture is not single.
    EXPECT_FALSE(CallingThread::single(image));
    image.set(VIPS_META_CONCURRENCY, 1);
    EXPECT_TRUE(CallingThread::single(image));
    // The limit travels down the pipeline.
    EXPECT_TRUE(CallingThread::single(image.resize(0.5).cast(VIPS_FORMAT_UCHAR)));
    image.set(VIPS_META_CONCURRENCY, 3);
    // Any limit other than one is not single.
    EXPECT_FALSE(CallingThread::single(image));
}
