// Reduced loads keep their decoded source: the same file and size decode
// once, a file changed on disk is read again, and the bound holds.
#include "PageFixtures.h"

#include "render/SourceCache.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThread>

using namespace pf;

namespace {

class SourceCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        Renderer::shared().sourceCache().clear();
    }
    void TearDown() override { Renderer::shared().sourceCache().clear(); }

    QTemporaryDir dir;
};

TEST_F(SourceCacheTest, ReducedLoadsDecodeOncePerFileAndSize)
{
    const QString path = dir.filePath(QStringLiteral("kaynak.jpg"));
    saveJPEG(quarters(400, 300), path, 6); // turned a quarter by its orientation
    SourceCache& cache = Renderer::shared().sourceCache();

    const vips::VImage first = Renderer::shared().load(path, 100);
    EXPECT_EQ(cache.count(), 1);
    const vips::VImage again = Renderer::shared().load(path, 100);
    EXPECT_EQ(cache.count(), 1);
    EXPECT_EQ(again.width(), first.width());
    EXPECT_EQ(again.height(), first.height());
    EXPECT_GT(again.height(), again.width()); // orientation applied before keeping
    EXPECT_EQ(again.avg(), first.avg());

    Renderer::shared().load(path, 50);
    EXPECT_EQ(cache.count(), 2);
    Renderer::shared().load(path, 2000); // beyond the preview bound: not kept
    Renderer::shared().load(path); // whole photo: not kept
    EXPECT_EQ(cache.count(), 2);

    // The file replaced on disk is read anew.
    QThread::msleep(20);
    QFile::remove(path);
    saveJPEG(solid(500, 200, red), path);
    const vips::VImage changed = Renderer::shared().load(path, 100);
    EXPECT_EQ(changed.width(), 100);
    EXPECT_EQ(cache.count(), 3);
}

TEST(SourceCacheBound, DropsTheLeastRecentlyUsed)
{
    const vips::VImage image = solid(100, 100, red).copy_memory(); // 30 KB of 8-bit RGB
    SourceCache cache(70 * 1024);
    cache.insert(QStringLiteral("a"), image);
    cache.insert(QStringLiteral("b"), image);
    EXPECT_TRUE(cache.find(QStringLiteral("a")).has_value());
    cache.insert(QStringLiteral("c"), image);
    EXPECT_TRUE(cache.find(QStringLiteral("a")).has_value());
    EXPECT_FALSE(cache.find(QStringLiteral("b")).has_value());
    EXPECT_TRUE(cache.find(QStringLiteral("c")).has_value());
    EXPECT_EQ(SourceCache::key(QStringLiteral("/yok/böyle.jpg"), 100), QString());
}

} // namespace
