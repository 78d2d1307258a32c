/*
 * Tests SampleRenderer, which runs render functions on a given QThreadPool and reports each result
 * through its finished signal. Every test records the first image's width from each delivery, or
 * -1 for an empty Result, so the width made by image() shows which request was delivered. A Gate
 * holds a render inside the pool until the test opens it. That lets a newer request, a clear() or
 * the renderer's destruction happen while an older render is still running. The tests treat
 * pending() reaching zero as all work having drained.
 */
#include "ui/presets/SampleRenderer.h"

#include "app/AppStateFixture.h"

#include <QThreadPool>

namespace {

// The width is the only thing the tests read back, so widths 1 and 2 tell the two requests apart.
QImage image(int width)
{
    QImage i(width, 10, QImage::Format_RGBA8888);
    i.fill(Qt::white);
    return i;
}

} // namespace

TEST(SampleRendererTest, ALateOlderResultNeverReplacesANewerOne)
{
    QThreadPool pool;
    // Two threads let the second request finish while the first is still blocked in the gate; with
    // one thread it would queue behind it.
    pool.setMaxThreadCount(2);
    auto renderer = std::make_unique<SampleRenderer>(nullptr, &pool);
    QList<int> shown;
    QObject::connect(renderer.get(), &SampleRenderer::finished, [&](const SampleRenderer::Result& r) {
        // An empty Result is recorded as -1, so a failed render still leaves an entry.
        shown.append(r ? int(r->first().width()) : -1);
    });
    Gate latch;
    renderer->request([&]() -> SampleRenderer::Result {
        latch.wait();
        return QList<QImage>{image(1)};
    });
    // The first render must be inside the gate before the second request is made, so it is truly
    // the older one.
    ASSERT_TRUE(waitUntil([&] { return latch.arrived() == 1; }));
    renderer->request([]() -> SampleRenderer::Result { return QList<QImage>{image(2)}; });
    ASSERT_TRUE(waitUntil([&] { return !shown.isEmpty(); }));
    // The older render is released only after the newer result was shown, so its result arrives
    // late.
    latch.open();
    ASSERT_TRUE(waitUntil([&] { return renderer->pending() == 0; }));
    // Width 1 never appears: the late older result was not delivered.
    EXPECT_EQ(shown, QList<int>{2});
}

TEST(SampleRendererTest, ClearSupersedesAndQueuedWorkIsSkipped)
{
    QThreadPool pool;
    // With one thread, the second request waits in the pool behind the blocked first one.
    pool.setMaxThreadCount(1);
    auto renderer = std::make_unique<SampleRenderer>(nullptr, &pool);
    QList<int> shown;
    QObject::connect(renderer.get(), &SampleRenderer::finished, [&](const SampleRenderer::Result& r) {
        shown.append(r ? int(r->first().width()) : -1);
    });
    Gate latch;
    std::atomic<int> ran = 0;
    renderer->request([&]() -> SampleRenderer::Result {
        latch.wait();
        ++ran;
        return QList<QImage>{image(1)};
    });
    ASSERT_TRUE(waitUntil([&] { return latch.arrived() == 1; }));
    // Waits behind the first on the one thread, and is superseded before it starts.
    renderer->request([&]() -> SampleRenderer::Result {
        ++ran;
        return QList<QImage>{image(2)};
    });
    renderer->clear();
    latch.open();
    ASSERT_TRUE(waitUntil([&] { return renderer->pending() == 0; }));
    // ran equal to 1 shows the queued render never ran, and the empty list shows the running one
    // was not delivered after clear().
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(shown.isEmpty());

    // A failing render reports none.
    renderer->request([]() -> SampleRenderer::Result { throw AppError(QStringLiteral("okunamadı")); });
    ASSERT_TRUE(waitUntil([&] { return renderer->pending() == 0; }));
    // The throwing render is delivered as an empty Result, recorded as -1.
    EXPECT_EQ(shown, QList<int>{-1});
}

TEST(SampleRendererTest, AResultAfterTheRendererIsGoneIsDropped)
{
    QThreadPool pool;
    auto renderer = std::make_unique<SampleRenderer>(nullptr, &pool);
    bool delivered = false;
    QObject::connect(renderer.get(), &SampleRenderer::finished, [&] { delivered = true; });
    Gate latch;
    renderer->request([&]() -> SampleRenderer::Result {
        latch.wait();
        return QList<QImage>{image(1)};
    });
    ASSERT_TRUE(waitUntil([&] { return latch.arrived() == 1; }));
    // The renderer is destroyed while its render is still blocked, before any result exists.
    renderer.reset();
    latch.open();
    pool.waitForDone();
    // waitForDone lets the render finish, and processEvents delivers anything queued; delivered
    // staying false shows the result was dropped.
    QCoreApplication::processEvents();
    EXPECT_FALSE(delivered);
}
