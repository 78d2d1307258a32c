// Print previews: the key covers every input, the shared cache answers at
// once, renders come back on the main thread, superseded requests skip
// rendering and failures are never kept.

#include "AppStateFixture.h"

#include "app/PreviewCache.h"
#include "app/PreviewRender.h"
#include "app/PreviewSlot.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent>

#include <cstdlib>

namespace {

class PreviewRenderTest : public AppStateFixture {
protected:
    // The preview cache is process-wide, so it is cleared before each test to stop images from
    // earlier tests answering. The source is a 90 × 60 JPEG imported into the store.
    void SetUp() override
    {
        AppStateFixture::SetUp();
        PreviewCache::shared().clear();
        const QString asset = storage->importAsset(writeJpeg(dir.filePath(QStringLiteral("src/önizleme.jpg")), 90, 60));
        request.photo = PhotoItem{.asset = asset, .originalName = QStringLiteral("önizleme.jpg"), .pixelWidth = 90,
                                  .pixelHeight = 60};
        request.preset = Preset{1, QStringLiteral("10x15"), 102, 152};
        request.roll = 152;
    }

    void TearDown() override
    {
        // Pool work is drained, then posted answers are delivered while storage and the fixture
        // still exist. Only after that is the cache cleared.
        previewPool().waitForDone();
        QCoreApplication::processEvents();
        PreviewCache::shared().clear();
        AppStateFixture::TearDown();
    }

    // Renders and waits for the answer.
    PreviewResult rendered(const PreviewRequest& r)
    {
        // The context lives only for this call. If waitUntil times out, the failure has already
        // been recorded and an empty result is returned.
        std::optional<PreviewResult> got;
        QObject context;
        renderPreview(*storage, r, &context, [&](const PreviewResult& res) { got = res; });
        EXPECT_TRUE(waitUntil([&] { return got.has_value(); }));
        return got.value_or(PreviewResult{});
    }

    PreviewRequest request;
};

TEST_F(PreviewRenderTest, EveryInputChangesTheKeyButCopies)
{
    const PaperSize a4{QStringLiteral("A4"), QStringLiteral("A4"), 210, 297, 3, 3, 3, 3};
    PaperSize a4Borderless = a4;
    a4Borderless.borderless = true;
    a4Borderless.marginL = a4Borderless.marginT = a4Borderless.marginR = a4Borderless.marginB = 0;

    struct Row {
        const char* name;
        std::function<void(PreviewRequest&)> change;
    };
    // Every row changes one input, including ones that do not change the pixels, such as the
    // preset's price and name. The key covers the whole preset.
    const QList<Row> rows{
        {"asset", [](PreviewRequest& r) { r.photo.asset = QStringLiteral("baska.jpg"); }},
        {"zoom", [](PreviewRequest& r) { r.photo.adjustments.zoom += 0.1; }},
        {"yellow", [](PreviewRequest& r) { r.photo.adjustments.y = 1; }},
        {"straighten", [](PreviewRequest& r) { r.photo.adjustments.straighten = 0.5; }},
        {"mode", [](PreviewRequest& r) { r.photo.adjustments.mode = QStringLiteral("night"); }},
        {"preset price", [](PreviewRequest& r) { r.preset.price = 1; }},
        {"preset name", [](PreviewRequest& r) { r.preset.name = QStringLiteral("Başka"); }},
        {"preset border", [](PreviewRequest& r) { r.preset.left = 2; }},
        {"roll", [](PreviewRequest& r) { r.roll = 210; }},
        {"paper", [&](PreviewRequest& r) { r.paper = a4; }},
        {"proof", [](PreviewRequest& r) { r.proof = true; }},
        {"dpi", [](PreviewRequest& r) { r.dpi = 60; }},
    };
    const PreviewKey base = previewKey(request);
    for (const Row& row : rows) {
        PreviewRequest changed = request;
        row.change(changed);
        EXPECT_FALSE(previewKey(changed) == base) << row.name;
    }

    PreviewRequest copies = request;
    // The number of copies does not change the picture, so both the key and its hash stay the
    // same.
    copies.photo.copies = 7;
    EXPECT_EQ(previewKey(copies), base);
    EXPECT_EQ(qHash(previewKey(copies)), qHash(base));

    // Papers differing only in their margins, and sums that once collided.
    PreviewRequest onA4 = request, onBorderless = request;
    onA4.paper = a4;
    onBorderless.paper = a4Borderless;
    EXPECT_FALSE(previewKey(onA4) == previewKey(onBorderless));
    // Both requests use width 102, and roll plus paper height sums to the same value: 152 + 152 =
    // 304 = 104 + 200. Names and labels are equal too, so only the separate fields tell the keys
    // apart.
    PreviewRequest r152 = request, r104 = request;
    r152.paper = PaperSize{QStringLiteral("P1"), QStringLiteral("P1"), 102, 152};
    r104.roll = 104;
    r104.paper = PaperSize{QStringLiteral("P2"), QStringLiteral("P2"), 102, 200};
    r152.paper->name = r104.paper->name = r152.paper->label = r104.paper->label = QStringLiteral("P");
    EXPECT_FALSE(previewKey(r152) == previewKey(r104));
}

TEST_F(PreviewRenderTest, RendersInTheBackgroundThenAnswersFromTheCache)
{
    QThread* deliveredOn = nullptr;
    std::optional<PreviewResult> first;
    QObject context;
    renderPreview(*storage, request, &context, [&](const PreviewResult& r) {
        deliveredOn = QThread::currentThread();
        first = r;
    });
    // The first render is not synchronous: nothing has been delivered when renderPreview returns.
    EXPECT_FALSE(first.has_value());
    ASSERT_TRUE(waitUntil([&] { return first.has_value(); }));
    EXPECT_EQ(deliveredOn, QThread::currentThread());
    ASSERT_TRUE(first->image.has_value()) << first->error.toStdString();
    EXPECT_EQ(first->key, previewKey(request));
    // 102 × 152 mm at the default 80 dpi, across the roll either way.
    const QSize size = first->image->size();
    // Worked numbers: 102 mm at 80 dpi is about 321 px, and 152 mm is about 479 px.
    EXPECT_NEAR(std::min(size.width(), size.height()), 102 / 25.4 * 80, 1.5);
    EXPECT_NEAR(std::max(size.width(), size.height()), 152 / 25.4 * 80, 1.5);

    std::optional<PreviewResult> second;
    renderPreview(*storage, request, &context, [&](const PreviewResult& r) { second = r; });
    // The second request is answered during the call itself, from the shared cache.
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->image->size(), first->image->size());

    PreviewRequest finer = request;
    finer.dpi = 110;
    const PreviewResult other = rendered(finer);
    ASSERT_TRUE(other.image.has_value());
    EXPECT_GT(other.image->width(), first->image->width());
    // The higher dpi gives a different key, so it renders on its own and the cache holds two
    // images.
    EXPECT_EQ(PreviewCache::shared().count(), 2);
}

TEST_F(PreviewRenderTest, ProofWithoutProfileRendersInSRGB)
{
    PreviewRequest proof = request;
    proof.proof = true;
    // The media names no known profile, yet a proof still renders, and its key is marked as a
    // proof.
    proof.preset.media = QStringLiteral("Hiçbiri");
    const PreviewResult r = rendered(proof);
    ASSERT_TRUE(r.image.has_value()) << r.error.toStdString();
    EXPECT_TRUE(r.key.proof);
}

TEST_F(PreviewRenderTest, FailuresAreReportedAndNotCached)
{
    PreviewRequest wide = request;
    // A 300 × 400 mm poster that may not be rotated cannot fit the 152 mm roll.
    wide.preset = Preset{2, QStringLiteral("Poster"), 300, 400};
    wide.preset.autoRotate = false;
    PreviewRequest missing = request;
    missing.photo.asset = QStringLiteral("yok.jpg");
    for (const PreviewRequest& r : {wide, missing}) {
        const PreviewResult first = rendered(r);
        EXPECT_FALSE(first.image.has_value());
        EXPECT_FALSE(first.error.isEmpty());
        EXPECT_EQ(PreviewCache::shared().find(previewKey(r)), std::nullopt);
    }
    // Rendering the failed request again fails afresh: its error starts with the preset name, and
    // no cached entry answers it.
    EXPECT_TRUE(rendered(wide).error.startsWith(QStringLiteral("Poster")));
}

TEST_F(PreviewRenderTest, SupersededOrOrphanedRequestsNeverAnswer)
{
    // Every preview thread waits, so the requests below are still queued
    // when they are superseded.
    Gate gate;
    // One blocking task per pool thread fills the pool before any preview is queued.
    const int threads = previewPool().maxThreadCount();
    for (int i = 0; i < threads; ++i)
        (void)QtConcurrent::run(&previewPool(), [&gate] { gate.wait(); });
    ASSERT_TRUE(waitUntil([&] { return gate.arrived() == threads; }));

    PreviewGeneration generation;
    int stale = 0;
    int current = 0;
    int orphaned = 0;
    QObject context;
    // Each generation.next() supersedes the one before. The first request is replaced while still
    // queued and must never answer.
    renderPreview(*storage, request, &context, [&](const PreviewResult&) { ++stale; }, generation.next());
    PreviewRequest newer = request;
    newer.photo.adjustments.y = 3;
    renderPreview(*storage, newer, &context, [&](const PreviewResult&) { ++current; }, generation.next());
    {
        // `gone` is destroyed while its request is still queued, so that request's answer has
        // nowhere to go.
        QObject gone;
        PreviewRequest other = request;
        other.dpi = 50;
        renderPreview(*storage, other, &gone, [&](const PreviewResult&) { ++orphaned; });
    }
    gate.open();
    previewPool().waitForDone();
    // Answers are posted to the main thread, so the events are pumped until the current request
    // lands. The extra processEvents lets any late stale or orphaned answer be counted.
    ASSERT_TRUE(waitUntil([&] { return current == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(stale, 0);
    EXPECT_EQ(orphaned, 0);
    // The superseded request's key never reaches the cache: it was skipped before rendering, not
    // only before delivery.
    EXPECT_EQ(PreviewCache::shared().find(previewKey(request)), std::nullopt);
}

TEST_F(PreviewRenderTest, ALateAnswerToAnEarlierRequestNeverShows)
{
    PreviewRequest newer = request;
    newer.photo.adjustments.c = -2;
    const PreviewResult early = rendered(request);
    ASSERT_TRUE(early.image.has_value());

    PreviewSlot slot;
    // The slot asks for the newer request, and the cache cannot answer it yet.
    slot.request(*storage, newer);
    ASSERT_TRUE(waitUntil([&] { return slot.image().has_value(); }));
    const QImage shown = *slot.image();

    // The earlier request's picture arrives after the newer one showed.
    slot.deliver(early);
    EXPECT_EQ(slot.wanted(), previewKey(newer));
    EXPECT_TRUE(*slot.image() == shown);
    EXPECT_FALSE(*slot.image() == *early.image);

    // Asking for the earlier one again answers from the cache at once.
    slot.request(*storage, request);
    ASSERT_TRUE(slot.image().has_value());
    EXPECT_EQ(slot.wanted(), early.key);
}

TEST(PreviewCacheBound, DropsTheLeastRecentlyUsedBeyondItsBytes)
{
    // 100 × 100 pixels × 4 bytes is 40,000 bytes. A limit of 102,400 holds two images but not
    // three.
    QImage image(100, 100, QImage::Format_RGBA8888); // 40 KB
    image.fill(Qt::white);
    PreviewCache cache(100 * 1024);
    PreviewKey a, b, c;
    a.asset = QStringLiteral("a");
    b.asset = QStringLiteral("b");
    c.asset = QStringLiteral("c");
    cache.insert(a, image);
    cache.insert(b, image);
    // Finding `a` marks it as recently used, so inserting `c` evicts `b` instead.
    EXPECT_TRUE(cache.find(a).has_value()); // a is now the most recent
    cache.insert(c, image);
    EXPECT_TRUE(cache.find(a).has_value());
    EXPECT_FALSE(cache.find(b).has_value());
    EXPECT_TRUE(cache.find(c).has_value());
    EXPECT_LE(cache.bytes(), 100 * 1024);
}

// Run as a child by the test below: the process ends with previews of a
// large photo rendering and more queued. Once the application object is gone
// (main has returned) no render may still run: its answer would be posted to
// that object.
TEST(PreviewRenderExit, Child)
{
    // Skipped in normal runs. Only the parent test below sets the variable.
    if (!qEnvironmentVariableIsSet("KIRI_PREVIEW_EXIT_CHILD"))
        GTEST_SKIP() << "run as the child of TheProcessEndsCleanlyWhileRendering";
    // The destructor runs during static destruction, after main has returned. A preview thread
    // still running then ends the process with code 3 at once, without further cleanup.
    struct AfterMain {
        ~AfterMain()
        {
            if (previewPool().activeThreadCount() > 0)
                std::_Exit(3);
        }
    };
    // Constructed before the other statics, so it is destroyed after them: it is the last check.
    static AfterMain check;
    // Static, so the directory, the store and the context outlive the test body while renders
    // still use them.
    static QTemporaryDir dir;
    static Storage storage(dir.filePath(QStringLiteral("Arşiv.nosync")));
    static QObject context;
    PreviewRequest r;
    r.photo = PhotoItem{.asset = storage.importAsset(writeJpeg(dir.filePath(QStringLiteral("büyük.jpg")), 3000, 2000)),
                        .originalName = QStringLiteral("büyük.jpg"), .pixelWidth = 3000, .pixelHeight = 2000};
    r.preset = Preset{1, QStringLiteral("10x15"), 102, 152};
    // Twice the pool's thread count, so some renders are running and the rest are queued. Each dpi
    // is different, so none is answered from the cache.
    for (int i = 0; i < 2 * previewPool().maxThreadCount(); ++i) {
        r.dpi = 200 + i;
        renderPreview(storage, r, &context, [](const PreviewResult&) {});
    }
}

TEST(PreviewRenderExit, TheProcessEndsCleanlyWhileRendering)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("KIRI_PREVIEW_EXIT_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    // Runs this same test binary, filtered to the child test, with the variable set.
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=PreviewRenderExit.Child")});
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    // Anything other than a normal exit with code 0 within 60 s fails, including the child's own
    // code 3.
    EXPECT_EQ(child.exitCode(), 0);
}

} // namespace
