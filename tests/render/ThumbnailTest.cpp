// Thumbnails of photo files: size and orientation, one decode per file and
// size, unreadable files, and the cache's bound and concurrent use.
#include "PageFixtures.h"

#include "render/ThumbnailCache.h"

#include <QFile>
#include <QTemporaryDir>

#include <thread>

namespace {

class Thumbnail : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Renderer::shared().thumbCache().clear();
    }
    void TearDown() override { Renderer::shared().thumbCache().clear(); }

    QTemporaryDir dir;
};

TEST_F(Thumbnail, LongSideIsAtMostTheSizeWithOrientationApplied)
{
    struct Row {
        int w, h, orientation, max;
        QSize size;
    };
    const Row rows[] = {
        {600, 400, 0, 320, {320, 213}}, {400, 600, 0, 320, {213, 320}}, {600, 400, 6, 320, {213, 320}},
        {600, 400, 8, 100, {67, 100}},  {600, 400, 0, 1000, {600, 400}}, {200, 200, 0, 64, {64, 64}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.w << "×" << row.h << " orientation " << row.orientation
                                        << " max " << row.max);
        const QString path = dir.filePath(QStringLiteral("t-%1-%2-%3.jpg").arg(row.w).arg(row.h).arg(row.orientation));
        pf::saveJPEG(pf::quarters(row.w, row.h), path, row.orientation);
        const std::optional<QImage> t = Renderer::shared().thumbnail(path, row.max);
        ASSERT_TRUE(t);
        EXPECT_EQ(t->size(), row.size);
        // A ratio of 1 means the size above is the real pixel size, not a scaled logical size.
        EXPECT_EQ(t->devicePixelRatio(), 1.0);
    }
    // Orientation 6 turns clockwise: the stored top-left (red) is at the top right.
    const QString six = dir.filePath(QStringLiteral("t-600-400-6.jpg"));
    const QImage t = *Renderer::shared().thumbnail(six, 320);
    // In the 213-pixel-wide result, x 180–200 lies in the right-hand quarter and x 10–30 in the
    // left-hand quarter.
    EXPECT_TRUE(pf::looks(t, {180, 20, 20, 20}, pf::red, 20));
    EXPECT_TRUE(pf::looks(t, {10, 20, 20, 20}, pf::blue, 20));
}

TEST_F(Thumbnail, GreyAndTransparentFilesGiveRgbaPictures)
{
    const QString grey = dir.filePath(QStringLiteral("gri.png"));
    pf::savePNG((vips::VImage::black(300, 200) + 90).cast(VIPS_FORMAT_UCHAR), grey);
    const QString clear = dir.filePath(QStringLiteral("saydam.png"));
    pf::savePNG(pf::solid(300, 200, pf::blue).bandjoin_const({0}).copy(
                    vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB)),
                clear);
    const QString deep = dir.filePath(QStringLiteral("16bit.png"));
    // Multiplying by 257 maps 8-bit levels onto the full 16-bit range, since 255 × 257 = 65535.
    // The thumbnail must bring them back to the same green.
    pf::savePNG((pf::solid(300, 200, pf::green).cast(VIPS_FORMAT_USHORT) * 257)
                    .cast(VIPS_FORMAT_USHORT)
                    .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_RGB16)),
                deep);
    const std::optional<QImage> g = Renderer::shared().thumbnail(grey, 60);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->size(), QSize(60, 40));
    EXPECT_TRUE(pf::looks(*g, {}, {90, 90, 90}, 1));
    const std::optional<QImage> c = Renderer::shared().thumbnail(clear, 60);
    ASSERT_TRUE(c);
    // The alpha of 0 must survive, so a transparent source stays transparent instead of becoming
    // black.
    EXPECT_EQ(c->pixelColor(30, 20).alpha(), 0);
    const std::optional<QImage> d = Renderer::shared().thumbnail(deep, 60);
    ASSERT_TRUE(d);
    EXPECT_TRUE(pf::looks(*d, {}, pf::green, 1));

    // A file in another colour space (Display P3) is shown through its profile.
    const QString p3 = dir.filePath(QStringLiteral("p3.png"));
    const vips::VImage wide = pf::solid(300, 200, pf::green)
                                  .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
                                  .icc_transform("p3", vips::VImage::option()->set("input_profile", "srgb"));
    // This assert makes sure the P3 values really differ from sRGB green. Otherwise the check
    // below would pass even if the profile were ignored.
    ASSERT_GT(pf::distance({wide[0].avg(), wide[1].avg(), wide[2].avg()}, pf::green), 20);
    pf::savePNG(wide, p3);
    EXPECT_TRUE(pf::looks(*Renderer::shared().thumbnail(p3, 60), {}, pf::green, 3));
}

TEST_F(Thumbnail, AFileIsDecodedOncePerSize)
{
    const QString path = dir.filePath(QStringLiteral("bir.png"));
    pf::savePNG(pf::quarters(300, 200), path);
    const std::optional<QImage> first = Renderer::shared().thumbnail(path, 100);
    ASSERT_TRUE(first);

    // With the file gone, the same size still comes from the cache ...
    ASSERT_TRUE(QFile::remove(path));
    const std::optional<QImage> again = Renderer::shared().thumbnail(path);
    // Without a size, the thumbnail uses 320, which was never cached, so the missing file gives
    // nothing.
    EXPECT_FALSE(again) << "320 is another size and must read the file";
    const std::optional<QImage> cached = Renderer::shared().thumbnail(path, 100);
    ASSERT_TRUE(cached);
    // Equal cacheKey values show the second result shares the first QImage's data rather than
    // being decoded again.
    EXPECT_EQ(cached->cacheKey(), first->cacheKey());

    // ... and a new file at the path is read only for sizes not asked before.
    pf::savePNG(pf::solid(300, 200, pf::blue).copy(vips::VImage::option()->set("interpretation",
                                                                                VIPS_INTERPRETATION_sRGB)),
                path);
    // Size 100 is still served from the cache and ignores the new blue file, while size 50 has to
    // read it.
    EXPECT_EQ(Renderer::shared().thumbnail(path, 100)->cacheKey(), first->cacheKey());
    EXPECT_TRUE(pf::looks(*Renderer::shared().thumbnail(path, 50), {}, pf::blue, 2));
}

TEST_F(Thumbnail, UnreadableFilesGiveNothingAndAreNotCached)
{
    const QString path = dir.filePath(QStringLiteral("bozuk.jpg"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("no image here");
    f.close();
    EXPECT_FALSE(Renderer::shared().thumbnail(path));
    EXPECT_FALSE(Renderer::shared().thumbnail(dir.filePath(QStringLiteral("yok.jpg"))));
    // A maximum of 0 also gives nothing, even for a path that exists.
    EXPECT_FALSE(Renderer::shared().thumbnail(path, 0));
    // None of the three failures leaves an entry, which is why the file reads once it becomes a
    // photo.
    EXPECT_EQ(Renderer::shared().thumbCache().count(), 0);
    // Once the file is a photo, it is read.
    pf::saveJPEG(pf::quarters(60, 40), path);
    EXPECT_TRUE(Renderer::shared().thumbnail(path));
}

TEST(ThumbnailCacheBound, KeepsTheRecentPicturesWithinItsBytes)
{
    QImage picture(100, 100, QImage::Format_RGBA8888); // 40 000 bytes
    picture.fill(Qt::red);
    ThumbnailCache cache(100'000);
    for (int i = 0; i < 10; ++i)
        cache.insert(ThumbnailCache::key(QStringLiteral("/p/%1.jpg").arg(i), 320), picture.copy());
    // Each picture is 100 × 100 × 4 = 40 000 bytes, so only two fit in 100 000. Three would need
    // 120 000, and the two most recently inserted are the ones kept.
    EXPECT_EQ(cache.count(), 2);
    EXPECT_LE(cache.bytes(), 100'000);
    EXPECT_TRUE(cache.find(QStringLiteral("/p/9.jpg#320")));
    EXPECT_TRUE(cache.find(QStringLiteral("/p/8.jpg#320")));
    EXPECT_FALSE(cache.find(QStringLiteral("/p/0.jpg#320")));
    // Too large for the whole bound: not kept.
    QImage huge(200, 200, QImage::Format_RGBA8888);
    // A 200 × 200 RGBA picture is 160 000 bytes, more than the whole bound, so it is refused
    // rather than evicting everything.
    cache.insert(QStringLiteral("huge"), huge);
    EXPECT_FALSE(cache.find(QStringLiteral("huge")));
    // Keys are the path, then '#', then the size, with spaces and non-ASCII characters kept as
    // they are.
    EXPECT_EQ(ThumbnailCache::key(QStringLiteral("/a b/ç.jpg"), 64), QStringLiteral("/a b/ç.jpg#64"));
}

TEST_F(Thumbnail, ManyThreadsShareTheCache)
{
    std::vector<QString> paths;
    for (int i = 0; i < 6; ++i) {
        paths.push_back(dir.filePath(QStringLiteral("p%1.jpg").arg(i)));
        // All widths are between 400 and 500, above every requested size, so each thumbnail's long
        // side must equal max exactly.
        pf::saveJPEG(pf::quarters(400 + 20 * i, 300), paths.back());
    }
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                const int i = (t + round) % 6;
                // Rounds cycle max through 40, 80 and 120. Six files times three sizes give the 18
                // distinct entries expected at the end, while threads overlap on the same keys.
                const int max = 40 + 40 * (round % 3);
                const std::optional<QImage> image = Renderer::shared().thumbnail(paths[size_t(i)], max);
                if (!image || std::max(image->width(), image->height()) != max)
                    ++wrong;
            }
            // Frees libvips' per-thread state before the thread ends.
            vips_thread_shutdown();
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(Renderer::shared().thumbCache().count(), 18);
}

} // namespace
