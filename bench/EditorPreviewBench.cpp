// The order editor's previews with camera photos (6000 × 4000 JPEG):
// - a tile or page preview after a slider change, its source already decoded
//   (the preview cache misses, the decoded-source cache hits);
// - the first preview of a photo just added (nothing cached);
// - the photo list of 40 new photos filling its thumbnails in the
//   background, with the longest stall of the main thread meanwhile;
// - the correction window's prepared photo after a slider change, its
//   source already decoded;
// - the verify grid of 40 new photos paged through at 6 per page: the time
//   until a page's tiles are all filled and the longest main-thread stall.
//
// Photos are generated once into the temporary folder (kirimat-bench) and
// reused by later runs. Run: build/bench/bench_EditorPreviewBench
#include <vips/vips8>

#include "app/AppState.h"
#include "app/OrderDraft.h"
#include "app/PreviewCache.h"
#include "app/PreviewRender.h"
#include "render/Renderer.h"
#include "render/SourceCache.h"
#include "render/ThumbnailCache.h"
#include "store/Storage.h"
#include "ui/editor/PhotoListSection.h"
#include "ui/editor/PhotoTableModel.h"
#include "ui/editor/VerifyGrid.h"
#include "ui/editor/VerifyTile.h"
#include "app/PreviewSlot.h"
#include "printer/PrintGeometry.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <memory>

using vips::VImage;

namespace {

QString cacheDir()
{
    const QString dir = QDir::tempPath() + QStringLiteral("/kirimat-bench");
    QDir().mkpath(dir);
    return dir;
}

// Smooth gradients under fine grain: a camera file's entropy.
VImage cameraPicture(int w, int h, int seed)
{
    const VImage xy = VImage::xyz(w, h).cast(VIPS_FORMAT_FLOAT);
    const VImage r = xy[0] * (170.0 / w) + 40 + 3 * (seed % 7);
    const VImage g = xy[1] * (150.0 / h) + 50;
    const VImage b = (xy[0] + xy[1]) * (130.0 / (w + h)) + 60 + 5 * (seed % 5);
    auto grainOf = [&](int s) {
        return VImage::gaussnoise(w, h, VImage::option()->set("sigma", 16.0)->set("mean", 0.0)->set("seed", s));
    };
    const VImage noise =
        VImage::bandjoin({grainOf(seed), grainOf(seed + 1000), grainOf(seed + 2000)}).gaussblur(0.7);
    return (VImage::bandjoin({r, g, b}) + noise)
        .cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

// Named as the render benchmark names its photos, so both share them.
QString cameraFile(int i)
{
    const QString path = cacheDir() + QStringLiteral("/camera-6000x4000-%1.jpg").arg(i);
    if (!QFileInfo::exists(path)) {
        const QString part = path + QStringLiteral(".part");
        cameraPicture(6000, 4000, i + 1).jpegsave(part.toUtf8().constData(), VImage::option()->set("Q", 92));
        QFile::rename(part, path);
    }
    return path;
}

struct Archive {
    QTemporaryDir dir;
    std::unique_ptr<Storage> storage = std::make_unique<Storage>(dir.filePath(QStringLiteral("arsiv")));

    PhotoItem photo(int i)
    {
        const QString file = cameraFile(i);
        const QSize size = Renderer::imageSize(file).value_or(QSize());
        return PhotoItem{.asset = storage->importAsset(file),
                         .originalName = QFileInfo(file).fileName(),
                         .pixelWidth = size.width(),
                         .pixelHeight = size.height()};
    }
};

Archive& archive()
{
    static Archive a;
    return a;
}

// One preview, waited for on the main thread; its time from the request.
double previewSeconds(const PreviewRequest& request)
{
    bool done = false;
    bool failed = false;
    QObject context;
    QElapsedTimer t;
    t.start();
    renderPreview(*archive().storage, request, &context, [&](const PreviewResult& r) {
        done = true;
        failed = !r.image;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    if (failed)
        qFatal("preview failed");
    return t.nsecsElapsed() / 1e9;
}

PreviewRequest requestFor(const PhotoItem& photo, double dpi)
{
    PreviewRequest r;
    r.photo = photo;
    r.preset = Preset{1, QStringLiteral("10x15"), 102, 152};
    r.roll = 152;
    r.dpi = dpi;
    return r;
}

// Slider moves on a photo whose source is decoded: 110 dpi is a verify
// tile, 90 dpi the correction window's page.
void BM_PreviewAfterSlider(benchmark::State& state)
{
    PreviewRequest r = requestFor(archive().photo(0), double(state.range(0)));
    r.photo.adjustments.isAuto = state.range(1) != 0;
    previewSeconds(r); // decodes the source once
    for (auto _ : state) {
        r.photo.adjustments.brightness += 0.01;
        state.SetIterationTime(previewSeconds(r));
    }
    state.SetLabel(std::string(state.range(0) == 110 ? "verify tile" : "correction page")
                   + (r.photo.adjustments.isAuto ? ", automatic colour on" : ", automatic colour off"));
}

// A photo just added: nothing decoded, nothing cached.
void BM_FirstPreview(benchmark::State& state)
{
    const PreviewRequest r = requestFor(archive().photo(1), 110);
    for (auto _ : state) {
        PreviewCache::shared().clear();
        Renderer::shared().sourceCache().clear();
        state.SetIterationTime(previewSeconds(r));
    }
}

// The photo list of an order that just got 40 photos: every row asks for its
// thumbnail; the longest gap between two turns of the main loop is the
// longest stall the operator could feel.
void BM_ThumbnailFill(benchmark::State& state)
{
    Order order{.id = QStringLiteral("0000000001"), .preset = Preset{1, QStringLiteral("10x15"), 102, 152}};
    for (int i = 0; i < 40; ++i)
        order.photos.append(archive().photo(i));
    {
        // The process's first window loads fonts and the style: not the list's cost.
        Order one = order;
        one.photos.resize(1);
        OrderDraft warm(one, false);
        PhotoListSection list(warm, *archive().storage);
        list.show();
        QCoreApplication::processEvents();
        while (list.model()->loading() > 0)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    double longest = 0;
    double firstPaint = 0;
    for (auto _ : state) {
        Renderer::shared().thumbCache().clear();
        OrderDraft draft(order, false);
        PhotoListSection list(draft, *archive().storage);
        list.resize(800, 2400);
        PhotoTableModel* model = list.model();
        QElapsedTimer total;
        total.start();
        for (int row = 0; row < model->rowCount(); ++row)
            model->data(model->index(row, PhotoTableModel::thumbnail), Qt::DecorationRole);
        list.show();
        // The first turn lays out and paints the new list with its 40 rows
        // of controls; the turns after it only take thumbnails in.
        QElapsedTimer gap;
        gap.start();
        QCoreApplication::processEvents();
        firstPaint = gap.nsecsElapsed() / 1e6;
        gap.restart();
        longest = 0;
        while (model->loading() > 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            longest = std::max(longest, gap.nsecsElapsed() / 1e6);
            gap.restart();
        }
        state.SetIterationTime(total.nsecsElapsed() / 1e9);
    }
    state.counters["first_paint_ms"] = firstPaint;
    state.counters["longest_stall_ms"] = longest;
}

// The correction window after a slider change: the photo prepared again
// from its decoded source, at most 1400 pixels long.
void BM_PreparedAfterSlider(benchmark::State& state)
{
    PhotoItem photo = archive().photo(0);
    const Preset preset{1, QStringLiteral("10x15"), 102, 152};
    const PrintGeometry geometry = PrintGeometry::make(preset, 152);
    const QString path = archive().storage->assetURL(photo.asset);
    photo.adjustments.isAuto = state.range(0) != 0;
    Renderer::shared().preparedPreview(path, photo, preset, geometry, std::nullopt, 1400); // decodes once
    for (auto _ : state) {
        photo.adjustments.brightness += 0.01;
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(Renderer::shared().preparedPreview(path, photo, preset, geometry, std::nullopt, 1400));
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
    state.SetLabel(photo.adjustments.isAuto ? "automatic colour on" : "automatic colour off");
}

// The verify grid of an order that just got 40 photos, paged through at 6
// per page: each page's time until its six tiles show their previews, and
// the longest gap between two turns of the main loop over all pages.
void BM_VerifyGridPaging(benchmark::State& state)
{
    QTemporaryDir home;
    AppServices services;
    services.documentsHome = home.filePath(QStringLiteral("belgeler"));
    services.homeFolder = home.path();
    AppState app(*archive().storage, services);
    Order order{.id = QStringLiteral("0000000002"), .preset = Preset{1, QStringLiteral("10x15"), 102, 152},
                .rollWidth = 152};
    for (int i = 0; i < 40; ++i)
        order.photos.append(archive().photo(i));
    double longest = 0;
    double perPage = 0;
    for (auto _ : state) {
        PreviewCache::shared().clear();
        Renderer::shared().sourceCache().clear();
        OrderDraft draft(order, true);
        VerifyGrid grid(app, draft);
        grid.resize(1180, 600);
        grid.show();
        QElapsedTimer total;
        total.start();
        QElapsedTimer gap;
        longest = 0;
        const int pages = 7;
        for (int page = 0; page < pages; ++page) {
            grid.showPage(page, 6);
            gap.restart();
            QCoreApplication::processEvents();
            longest = std::max(longest, gap.nsecsElapsed() / 1e6);
            auto filled = [&] {
                const QList<VerifyTile*> tiles = grid.tiles();
                return std::all_of(tiles.begin(), tiles.end(), [](VerifyTile* t) {
                    return t->slot()->image().has_value() || !t->slot()->error().isEmpty();
                });
            };
            gap.restart();
            while (!filled()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                longest = std::max(longest, gap.nsecsElapsed() / 1e6);
                gap.restart();
            }
        }
        perPage = total.nsecsElapsed() / 1e6 / pages;
        state.SetIterationTime(total.nsecsElapsed() / 1e9);
    }
    state.counters["ms_per_page"] = perPage;
    state.counters["longest_stall_ms"] = longest;
}

} // namespace

BENCHMARK(BM_PreviewAfterSlider)->Args({110, 1})->Args({110, 0})->Args({90, 1})->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstPreview)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreparedAfterSlider)->Arg(1)->Arg(0)->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VerifyGridPaging)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailFill)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    archive().storage.reset();
    return 0;
}
