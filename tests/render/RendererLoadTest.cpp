// Reading photo files: displayed size from the header, orientation, the size
// limit, downsampled previews and every kind of file a customer may bring.
#include "PageFixtures.h"
#include "RenderTestSupport.h"

#include "model/AppError.h"
#include "render/ColorSpace.h"
#include "render/OutputTransform.h"

#include <QTemporaryDir>

using vips::VImage;

namespace {

class RendererLoad : public ::testing::Test {
protected:
    // Calling Renderer::shared() first starts vips before any image call; each test gets its own
    // temporary folder.
    void SetUp() override
    {
        Renderer::shared();
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const QString& name) const { return dir.filePath(name); }

    // 40 × 30 stored pixels, grey, with a red 8 × 8 block in the stored
    // top-left corner.
    static VImage marked()
    {
        // Mid grey 128, with a red block at the stored origin that the orientation test looks for.
        VImage grey = (VImage::black(40, 30, VImage::option()->set("bands", 3)) + 128).cast(VIPS_FORMAT_UCHAR);
        VImage red = (VImage::black(8, 8, VImage::option()->set("bands", 3)) + std::vector<double>{230, 20, 20})
                         .cast(VIPS_FORMAT_UCHAR);
        return grey.insert(red, 0, 0).copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    }

    // Returns the AppError message, or "(loaded)" when loading succeeds, so an unexpected success
    // fails as a string mismatch.
    QString loadError(const QString& file, std::optional<double> maxPixels = std::nullopt)
    {
        try {
            Renderer::shared().load(file, maxPixels);
        } catch (const AppError& e) {
            return e.message();
        }
        return QStringLiteral("(loaded)");
    }

    QTemporaryDir dir;
};

TEST_F(RendererLoad, OrientationSwapsSidesAndTurnsThePicture)
{
    // Where the stored top-left corner appears once the orientation is applied.
    enum Corner { TopLeft, TopRight, BottomRight, BottomLeft };
    struct Row {
        int orientation;
        QSize size;
        Corner marker;
    };
    // Orientations 5 to 8 swap the sides, so 40 × 30 is shown as 30 × 40; e.g. 6 puts the stored
    // top-left corner at the top right.
    const Row rows[] = {
        {1, {40, 30}, TopLeft},  {2, {40, 30}, TopRight}, {3, {40, 30}, BottomRight},
        {4, {40, 30}, BottomLeft}, {5, {30, 40}, TopLeft}, {6, {30, 40}, TopRight},
        {7, {30, 40}, BottomRight}, {8, {30, 40}, BottomLeft},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.orientation);
        const QString file = path(QStringLiteral("o%1.jpg").arg(row.orientation));
        // copy() gives a fresh image whose metadata may be changed without touching the one
        // marked() returned.
        VImage stored = marked().copy();
        stored.set("orientation", row.orientation);
        stored.jpegsave(rt::utf8(file).c_str(), VImage::option()->set("Q", 95));

        // imageSize must already report the displayed size, swapped for 5 to 8.
        EXPECT_EQ(Renderer::imageSize(file), row.size);
        const VImage loaded = rt::srgb8(Renderer::shared().load(file));
        ASSERT_EQ(QSize(loaded.width(), loaded.height()), row.size);
        const int w = loaded.width(), h = loaded.height();
        // Four 5 × 5 squares, each inset one pixel from a corner, in Corner order; the red mean
        // must exceed 200 only where the block should land, while grey sits at 128.
        const QRect corners[] = {{1, 1, 5, 5}, {w - 6, 1, 5, 5}, {w - 6, h - 6, 5, 5}, {1, h - 6, 5, 5}};
        for (int c = 0; c < 4; ++c) {
            const double red = rt::mean(loaded, corners[c])[0];
            if (c == row.marker)
                EXPECT_GT(red, 200) << "corner " << c;
            else
                EXPECT_LT(red, 150) << "corner " << c;
        }
    }
}

// A print run limits each photo's vips threads; the limit reaches the 8-bit
// output (whose profile conversion runs on threads of its own) and leaves
// every pixel as it is.
TEST_F(RendererLoad, AThreadLimitTravelsWithThePhotoAndChangesNoPixel)
{
    const QString file = path(QStringLiteral("kamera.jpg"));
    ((VImage::xyz(1200, 800)[0] / 5).cast(VIPS_FORMAT_UCHAR).bandjoin(std::vector<double>{70, 160}))
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
        .jpegsave(rt::utf8(file).c_str());
    // Built from a linear profile; the test stops early unless it is usable.
    const OutputTransform output(ColorSpace::fromData(pf::linearProfileData()));
    ASSERT_TRUE(output.usable());
    // One reduced size and the full 1200 × 800.
    for (const QSize size : {QSize(500, 333), QSize(1200, 800)}) {
        SCOPED_TRACE(size.width());
        // Ignores the size it is offered and asks for the row's size.
        auto sizeFor = [&](QSize) { return size; };
        const VImage free = Renderer::shared().loadReduced(file, sizeFor);
        // The third argument sets the thread limit; vips_image_get_concurrency gives 1 here and
        // the fallback 0 for the unlimited image.
        const VImage limited = Renderer::shared().loadReduced(file, sizeFor, 1);
        EXPECT_EQ(vips_image_get_concurrency(limited.get_image(), 0), 1);
        EXPECT_EQ(vips_image_get_concurrency(free.get_image(), 0), 0);
        // Pixels must not change with the thread limit.
        EXPECT_EQ((free - limited).abs().max(), 0.0);
        const VImage page = output.apply(limited);
        // The limit must survive the conversion to the 8-bit page.
        EXPECT_EQ(vips_image_get_concurrency(page.get_image(), 0), 1);
        EXPECT_EQ((output.apply(free).cast(VIPS_FORMAT_INT) - page.cast(VIPS_FORMAT_INT)).abs().max(), 0.0);
    }
}

TEST_F(RendererLoad, FourHundredMegapixelsIsTheLimit)
{
    // Exactly 20 000 × 20 000: a real, cheaply compressed image, loaded as a preview.
    const QString exact = path(QStringLiteral("exact.png"));
    // At 1 bit and low compression, the 400-megapixel black PNG stays small and quick to write;
    // with maxPixels 800 its long side becomes 800.
    VImage::black(20000, 20000).cast(VIPS_FORMAT_UCHAR)
        .pngsave(rt::utf8(exact).c_str(), VImage::option()->set("bitdepth", 1)->set("compression", 1));
    const VImage preview = Renderer::shared().load(exact, 800);
    EXPECT_EQ(std::max(preview.width(), preview.height()), 800);

    // One row more: a small JPEG whose header claims 20 000 × 20 001; refused
    // from the header, before anything is decoded.
    const QString over = path(QStringLiteral("Büyük Foto.jpg"));
    // A 16-pixel grey JPEG whose SOF0 header is rewritten to claim 20 000 × 20 001, i.e. 400 020
    // 000 pixels, just over the limit.
    rt::patches({{90, 90, 90}}, 16).jpegsave(rt::utf8(over).c_str());
    rt::patchJpegSize(over, 20000, 20001);
    // imageSize still reports the claimed size; only load refuses it.
    EXPECT_EQ(Renderer::imageSize(over), QSize(20000, 20001));
    EXPECT_EQ(loadError(over), QStringLiteral("Büyük Foto.jpg çok büyük (400 MP üstü)."));
    // Refused even when only an 800-pixel preview is asked for.
    EXPECT_EQ(loadError(over, 800), QStringLiteral("Büyük Foto.jpg çok büyük (400 MP üstü)."));
}

TEST_F(RendererLoad, MaxPixelsBelowTheLongSideGivesAPreview)
{
    const QString file = path(QStringLiteral("wide.jpg"));
    // A 640 × 480 JPEG, plus a copy tagged with orientation 6 that is shown as 480 × 640.
    VImage stored = (VImage::xyz(640, 480)[0] / 3).cast(VIPS_FORMAT_UCHAR).bandjoin(std::vector<double>{60, 90})
                        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    stored.jpegsave(rt::utf8(file).c_str());
    VImage turned = stored.copy();
    turned.set("orientation", 6);
    const QString turnedFile = path(QStringLiteral("turned.jpg"));
    turned.jpegsave(rt::utf8(turnedFile).c_str());

    struct Row {
        QString file;
        std::optional<double> maxPixels;
        QSize size;
    };
    // maxPixels caps the long side: 640 leaves it alone, while 639.9 and 639 both give 639 × 479
    // (480 × 639 / 640 ≈ 479.25); on the turned file the cap applies to the displayed long side.
    const Row rows[] = {
        {file, std::nullopt, {640, 480}},
        {file, 640, {640, 480}},
        {file, 639.9, {639, 479}},
        {file, 639, {639, 479}},
        {file, 320, {320, 240}},
        {turnedFile, 639, {479, 639}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.maxPixels.value_or(-1));
        const VImage img = Renderer::shared().load(row.file, row.maxPixels);
        EXPECT_EQ(QSize(img.width(), img.height()), row.size);
        // Whatever the size, load returns scRGB float, the renderer's linear format.
        EXPECT_EQ(img.interpretation(), VIPS_INTERPRETATION_scRGB);
        EXPECT_EQ(img.format(), VIPS_FORMAT_FLOAT);
    }
}

TEST_F(RendererLoad, EveryFileEitherLoadsOrFailsWithItsMessage)
{
    const VImage chart = rt::patches({{200, 40, 40}, {40, 160, 60}, {128, 128, 128}});

    // An empty file and a text file, both named as JPEG.
    rt::writeAll(path(QStringLiteral("boş.jpg")), {});
    rt::writeAll(path(QStringLiteral("metin.jpg")), "Bu bir fotoğraf değil.\n");

    // A photo cut off in the middle of its picture data.
    const VImage noisy = VImage::gaussnoise(400, 300, VImage::option()->set("mean", 128)->set("sigma", 40))
                             .bandjoin(VImage::bandjoin({VImage::gaussnoise(400, 300), VImage::gaussnoise(400, 300)}))
                             .cast(VIPS_FORMAT_UCHAR)
                             .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    noisy.jpegsave(rt::utf8(path(QStringLiteral("noisy.jpg"))).c_str());
    const QByteArray whole = rt::readAll(path(QStringLiteral("noisy.jpg")));
    // Noise keeps the compressed data large, so the first two thirds hold the header and only part
    // of the picture data.
    rt::writeAll(path(QStringLiteral("yarım.jpg")), whole.left(whole.size() * 2 / 3));

    // A broken EXIF block right after the start of the image.
    chart.jpegsave(rt::utf8(path(QStringLiteral("full.jpg"))).c_str());
    QByteArray broken = rt::readAll(path(QStringLiteral("full.jpg")));
    // The 16 bytes of a deliberately broken EXIF block go in right after the file's first two
    // bytes.
    broken.insert(2, QByteArray("\xFF\xE1\x00\x0E" "Exif\0\0" "II*\0\xFF\xFF", 16));
    rt::writeAll(path(QStringLiteral("exif.jpg")), broken);
    // A name vips would otherwise read as load options.
    QFile::copy(path(QStringLiteral("full.jpg")), path(QStringLiteral("Düğün [shrink=4]")));

    // CMYK: no ink is white, full black ink is dark.
    VImage cmyk = rt::patches({{0, 0, 0}}).bandjoin(0.0).join(rt::patches({{0, 0, 0}}).bandjoin(255.0),
                                                             VIPS_DIRECTION_HORIZONTAL)
                      .cast(VIPS_FORMAT_UCHAR)
                      .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_CMYK));
    // Left patch without ink, right patch with full black ink, each 32 pixels: 64 × 32 in all.
    cmyk.jpegsave(rt::utf8(path(QStringLiteral("cmyk.jpg"))).c_str());

    (chart.cast(VIPS_FORMAT_USHORT) * 257).cast(VIPS_FORMAT_USHORT)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16))
        .pngsave(rt::utf8(path(QStringLiteral("16bit.png"))).c_str(), VImage::option()->set("bitdepth", 16));
    // A single-band grey version of the chart.
    chart.colourspace(VIPS_INTERPRETATION_B_W).pngsave(rt::utf8(path(QStringLiteral("grey.png"))).c_str());
    // Alpha fixed at 100 over the whole chart.
    chart.bandjoin(100.0).cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
        .pngsave(rt::utf8(path(QStringLiteral("alpha.png"))).c_str());

    // Two pages of different content stacked, as vips writes multi-page TIFF.
    VImage pages = chart.join(rt::patches({{10, 10, 10}, {10, 10, 10}, {10, 10, 10}}), VIPS_DIRECTION_VERTICAL)
                       .copy();
    // page-height 32 marks the 64-row image as two 32-row pages; load must return only the first.
    pages.set("page-height", 32);
    pages.tiffsave(rt::utf8(path(QStringLiteral("pages.tif"))).c_str());

    struct Row {
        QString name;
        std::optional<double> maxPixels;
        QString error;   // empty: loads
        QSize size;      // when it loads
    };
    // Suffix of the message for files that cannot be opened at all, including yok.jpg, which is
    // never created.
    const QString unreadable = QStringLiteral(" okunamadı veya desteklenmeyen biçim.");
    // The truncated file fails at full size, yet a 40-pixel preview of it loads at 40 × 30.
    const Row rows[] = {
        {QStringLiteral("boş.jpg"), std::nullopt, QStringLiteral("boş.jpg") + unreadable, {}},
        {QStringLiteral("metin.jpg"), std::nullopt, QStringLiteral("metin.jpg") + unreadable, {}},
        {QStringLiteral("yok.jpg"), std::nullopt, QStringLiteral("yok.jpg") + unreadable, {}},
        {QStringLiteral("yarım.jpg"), std::nullopt, QStringLiteral("yarım.jpg açılamadı."), {}},
        // A preview shows what is there, as the decoder's thumbnail does.
        {QStringLiteral("yarım.jpg"), 40, {}, {40, 30}},
        {QStringLiteral("exif.jpg"), std::nullopt, {}, {96, 32}},
        {QStringLiteral("Düğün [shrink=4]"), std::nullopt, {}, {96, 32}},
        {QStringLiteral("cmyk.jpg"), std::nullopt, {}, {64, 32}},
        {QStringLiteral("cmyk.jpg"), 40, {}, {40, 20}},
        {QStringLiteral("16bit.png"), std::nullopt, {}, {96, 32}},
        {QStringLiteral("grey.png"), std::nullopt, {}, {96, 32}},
        {QStringLiteral("alpha.png"), std::nullopt, {}, {96, 32}},
        {QStringLiteral("pages.tif"), std::nullopt, {}, {96, 32}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(rt::utf8(row.name));
        const QString file = path(row.name);
        if (!row.error.isEmpty()) {
            EXPECT_EQ(loadError(file, row.maxPixels), row.error);
            continue;
        }
        // imageSize reports the header's full size, so it is checked only on rows without a
        // preview limit.
        if (!row.maxPixels) {
            EXPECT_EQ(Renderer::imageSize(file), row.size);
        }
        const VImage img = Renderer::shared().load(file, row.maxPixels);
        EXPECT_EQ(QSize(img.width(), img.height()), row.size);
        // Grey input must be expanded to colour; the alpha file keeps a fourth band.
        EXPECT_GE(img.bands(), 3);
    }

    // What the pixels say.
    EXPECT_EQ(Renderer::imageSize(path(QStringLiteral("yarım.jpg"))), QSize(400, 300)); // the header is intact

    // At full size and as a 32-pixel preview; side is the actual height, so patch() measures
    // 32-pixel or 16-pixel patches (64 × 32 becomes 32 × 16).
    for (std::optional<double> maxPixels : {std::optional<double>(), std::optional<double>(32)}) {
        const VImage c = rt::srgb8(Renderer::shared().load(path(QStringLiteral("cmyk.jpg")), maxPixels));
        const int side = c.height();
        // Green of the no-ink patch must be near white, that of the full-black patch dark.
        EXPECT_GT(rt::patch(c, 0, side)[1], 230);
        EXPECT_LT(rt::patch(c, 1, side)[1], 80);
    }

    // Each 8-bit value v was stored as v × 257 (200 becomes 51 400), so back in 8-bit sRGB it must
    // lie within half a level of the source.
    const VImage sixteen = rt::srgb8(Renderer::shared().load(path(QStringLiteral("16bit.png"))));
    for (int i = 0; i < 3; ++i)
        for (int b = 0; b < 3; ++b)
            EXPECT_NEAR(rt::patch(sixteen, i)[b], rt::patch(chart, i)[b], 0.51);

    const VImage grey = Renderer::shared().load(path(QStringLiteral("grey.png")));
    EXPECT_EQ(grey.bands(), 3);
    // Expanded grey must have exactly equal red and blue.
    EXPECT_EQ(rt::patch(grey, 0)[0], rt::patch(grey, 0)[2]);

    const VImage alpha = Renderer::shared().load(path(QStringLiteral("alpha.png")));
    ASSERT_EQ(alpha.bands(), 4);
    // Alpha must come through at exactly 100 everywhere.
    EXPECT_DOUBLE_EQ(alpha[3].avg(), 100.0);

    const VImage firstPage = rt::srgb8(Renderer::shared().load(path(QStringLiteral("pages.tif"))));
    // The first page's first patch has red 200; the second page holds only patches at 10.
    EXPECT_GT(rt::patch(firstPage, 0)[0], 190);
}

TEST_F(RendererLoad, NeutralCorrectionReturnsTheLoadedImageUntouched)
{
    const QString file = path(QStringLiteral("chart.png"));
    const VImage chart = rt::patches({{250, 10, 10}, {3, 3, 3}, {128, 77, 200}, {255, 255, 255}});
    chart.pngsave(rt::utf8(file).c_str());
    const VImage loaded = Renderer::shared().load(file);

    Adjustments framingOnly;
    // Framing and automatic-mode fields are set while isAuto stays false; according to this test,
    // none of them may touch the pixels.
    framingOnly.rotation = 90;
    framingOnly.zoom = 2;
    framingOnly.offsetX = 0.5;
    framingOnly.fit = true;
    framingOnly.straighten = 3;
    framingOnly.mode = QStringLiteral("night");
    framingOnly.level = 4;
    framingOnly.autoStrength = 1;
    framingOnly.noise = -1;
    framingOnly.smoothSkin = 0;
    for (const Adjustments& a : {Adjustments(), framingOnly}) {
        const VImage out = Renderer::shared().corrected(loaded, a, 0);
        // The same VipsImage pointer must come back, not a copy with equal pixels.
        EXPECT_EQ(out.get_image(), loaded.get_image());
        EXPECT_TRUE(rt::identical(out, loaded));
        // Rendering it gives back the file's own pixels.
        EXPECT_TRUE(rt::identical(rt::srgb8(out), chart));
    }
}

} // namespace
