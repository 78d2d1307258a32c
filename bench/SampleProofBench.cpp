// The editors' sample renders at the counter's scale: the preset proof of a
// 24-megapixel camera JPEG (70 dpi page, source read at 1400 px) and the
// correction library's 800 px before/after pair. Each is one background
// render per edit; the goal is well under 100 ms. The floor is reading the
// photo alone at the pair's size.
//
// The photo is generated once into the temporary folder (kirimat-bench).
// Run: build/bench/bench_SampleProofBench
#include <vips/vips8>

#include "model/Adjustments.h"
#include "model/Preset.h"
#include "printer/PrintGeometry.h"
#include "render/Renderer.h"
#include "render/SampleProof.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

QString photo()
{
    const QString path = QDir::temp().filePath(QStringLiteral("kirimat-bench/sample-24mp.jpg"));
    if (QFileInfo::exists(path))
        return path;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QImage image(6000, 4000, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, 6000, 4000);
    g.setColorAt(0, QColor(40, 90, 170));
    g.setColorAt(0.5, QColor(250, 180, 110));
    g.setColorAt(1, QColor(30, 80, 40));
    p.fillRect(image.rect(), g);
    for (int i = 0; i < 200; ++i)
        p.fillRect(QRect((i * 977) % 6000, (i * 613) % 4000, 180, 120), QColor::fromHsv((i * 37) % 360, 160, 200));
    p.end();
    image.save(path, "JPG", 92);
    return path;
}

Adjustments typical()
{
    Adjustments a;
    a.y = -2;
    a.m = 1;
    a.brightness = 0.1;
    a.contrast = 0.05;
    a.saturation = 0.15;
    a.sharpness = 2;
    return a;
}

void BM_Proof70dpi(benchmark::State& state)
{
    const QString path = photo();
    Preset preset{1, QStringLiteral("10x15"), 102, 152};
    preset.sharpness = 1;
    const PrintGeometry g = PrintGeometry::make(preset, 152);
    for (auto _ : state)
        benchmark::DoNotOptimize(SampleProof::proofPage(path, preset, typical(), g, false));
}
BENCHMARK(BM_Proof70dpi)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CorrectionPair800(benchmark::State& state)
{
    const QString path = photo();
    for (auto _ : state)
        benchmark::DoNotOptimize(SampleProof::correctionPair(path, typical()));
}
BENCHMARK(BM_CorrectionPair800)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: only reading the photo reduced to 800 px, every pixel computed.
void BM_DecodeFloor800(benchmark::State& state)
{
    const QString path = photo();
    for (auto _ : state)
        benchmark::DoNotOptimize(Renderer::shared().load(path, 800).avg());
}
BENCHMARK(BM_DecodeFloor800)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
