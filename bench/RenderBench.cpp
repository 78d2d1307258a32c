// The print path at the counter's scale: 20 camera photos (6000 × 4000 JPEG)
// written as a 10 × 15 print PDF at 360 dpi with a typical correction, against
// the floor of decoding each file and encoding one page with libjpeg-turbo's
// own tools (djpeg, cjpeg) on the same machine in the same run. Also: peak
// memory, 5000 copies of one photo, a 400-megapixel photo, thumbnails against
// a plain libvips thumbnail, and JPEG against Flate for the page images.
//
// Photos are generated once into the temporary folder (kirimat-bench) and
// reused by later runs. Run: build/bench/bench_RenderBench
#include <vips/vips8>

#include "model/Order.h"
#include "printer/PrintGeometry.h"
#include "render/ColorSpace.h"
#include "render/PdfWriter.h"
#include "render/Renderer.h"
#include "render/ThumbnailCache.h"
#include "store/Storage.h"

#include <lcms2.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <fstream>
#include <map>
#include <sched.h>
#include <sys/resource.h>
#include <memory>
#include <string>

using vips::VImage;

namespace {

constexpr int kPhotos = 20;

QString cacheDir()
{
    const QString dir = QDir::tempPath() + QStringLiteral("/kirimat-bench");
    QDir().mkpath(dir);
    return dir;
}

// A camera-like picture: smooth colour gradients under fine grain, so that
// the JPEG has a camera file's entropy (about 11 MB at 24 megapixels).
VImage cameraPicture(int w, int h, int seed, double grain = 16)
{
    const VImage xy = VImage::xyz(w, h).cast(VIPS_FORMAT_FLOAT);
    const VImage r = xy[0] * (170.0 / w) + 40 + 3 * (seed % 7);
    const VImage g = xy[1] * (150.0 / h) + 50;
    const VImage b = (xy[0] + xy[1]) * (130.0 / (w + h)) + 60 + 5 * (seed % 5);
    auto grainOf = [&](int s) {
        return VImage::gaussnoise(w, h, VImage::option()->set("sigma", grain)->set("mean", 0.0)->set("seed", s));
    };
    const VImage noise =
        VImage::bandjoin({grainOf(seed), grainOf(seed + 1000), grainOf(seed + 2000)}).gaussblur(0.7);
    return (VImage::bandjoin({r, g, b}) + noise)
        .cast(VIPS_FORMAT_UCHAR)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

QString cameraFile(int i, int w = 6000, int h = 4000)
{
    const QString path = cacheDir() + QStringLiteral("/camera-%1x%2-%3.jpg").arg(w).arg(h).arg(i);
    if (!QFileInfo::exists(path)) {
        const QString part = path + QStringLiteral(".part");
        cameraPicture(w, h, i + 1, w * double(h) > 1e8 ? 10 : 16)
            .jpegsave(part.toUtf8().constData(), VImage::option()->set("Q", 92));
        QFile::rename(part, path);
    }
    return path;
}

double cpuSeconds(int who = RUSAGE_SELF)
{
    rusage u{};
    getrusage(who, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// Peak resident memory since the last reset, in MB (Linux).
void resetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}
double peakMB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

bool run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

Preset tenByFifteen()
{
    return Preset{.id = 1, .name = QStringLiteral("10x15"), .width = 102, .height = 152};
}

// colour steps, brightness, contrast and sharpness
Adjustments typical()
{
    Adjustments a;
    a.y = 2;
    a.m = -1;
    a.c = 1;
    a.brightness = 0.08;
    a.contrast = 0.1;
    a.sharpness = 4;
    return a;
}

struct Shop {
    QTemporaryDir root;
    std::unique_ptr<Storage> storage;
    QStringList files;  // the camera files
    QStringList assets; // their store names
    double floorSeconds = 0; // per photo: djpeg of the file + cjpeg of one page
    double floorCpu = 0;     // the same in processor time

    Shop()
    {
        VIPS_INIT("bench");
        Renderer::shared();
        storage = std::make_unique<Storage>(root.filePath(QStringLiteral("Arşiv.nosync")));
        for (int i = 0; i < kPhotos; ++i) {
            files << cameraFile(i);
            assets << storage->importAsset(files.last());
        }
    }

    Order order(const Adjustments& a, qint64 copies = 1, int photos = kPhotos) const
    {
        Order o{.id = QStringLiteral("0000000001"), .preset = tenByFifteen()};
        o.rollWidth = 152;
        for (int i = 0; i < photos; ++i) {
            PhotoItem p{.asset = assets[i], .originalName = QFileInfo(files[i]).fileName(), .copies = copies};
            p.adjustments = a;
            o.photos.append(p);
        }
        return o;
    }

    // The floor, measured in this run: libjpeg-turbo's full decode of each
    // file and a quality-95 encode (no chroma subsampling) of a 2154 × 1446 page.
    double floor()
    {
        if (floorSeconds > 0)
            return floorSeconds;
        const QString page = root.filePath(QStringLiteral("page.ppm"));
        cameraPicture(2154, 1446, 99).resize(1.0).ppmsave(page.toUtf8().constData());
        QElapsedTimer t;
        t.start();
        const double cpu0 = cpuSeconds(RUSAGE_CHILDREN);
        for (const QString& file : files) {
            run(QStringLiteral("djpeg"), {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), file});
            run(QStringLiteral("cjpeg"), {QStringLiteral("-quality"), QStringLiteral("95"), QStringLiteral("-sample"),
                                          QStringLiteral("1x1"), QStringLiteral("-outfile"),
                                          QStringLiteral("/dev/null"), page});
        }
        floorSeconds = t.nsecsElapsed() / 1e9 / files.size();
        floorCpu = (cpuSeconds(RUSAGE_CHILDREN) - cpu0) / files.size();
        return floorSeconds;
    }
};

Shop& shop()
{
    static Shop s;
    return s;
}

// A printer-like RGB profile (wide primaries, gamma 1.8) made with lcms2.
ColorSpace printerProfile()
{
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 5000);
    const cmsCIExyYTRIPLE primaries{{0.68, 0.31, 1}, {0.21, 0.71, 1}, {0.15, 0.05, 1}};
    cmsToneCurve* curve = cmsBuildGamma(nullptr, 1.8);
    cmsToneCurve* curves[3] = {curve, curve, curve};
    cmsHPROFILE p = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(curve);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(p, nullptr, &size);
    QByteArray data(qsizetype(size), '\0');
    cmsSaveProfileToMem(p, data.data(), &size);
    cmsCloseProfile(p);
    return *ColorSpace::fromData(data);
}

// Pins every thread of the process (vips keeps its worker threads between
// runs) to one of the processors it may run on, for the object's lifetime.
class OneCore {
public:
    OneCore()
    {
        sched_getaffinity(0, sizeof m_saved, &m_saved);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &m_saved)) {
                CPU_SET(c, &one);
                break;
            }
        setAll(one);
    }
    ~OneCore() { setAll(m_saved); }

private:
    static void setAll(const cpu_set_t& set)
    {
        const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString& task : tasks)
            sched_setaffinity(pid_t(task.toInt()), sizeof set, &set);
    }

    cpu_set_t m_saved;
};

// Processor time per photo of the last 8-core and one-core run of each
// paired case, so that the later of the two reports their ratio.
void reportPair(benchmark::State& state, const std::string& pair, bool oneCore, double cpu)
{
    static std::map<std::pair<std::string, bool>, double> last;
    last[{pair, oneCore}] = cpu;
    const auto eight = last.find({pair, false}), one = last.find({pair, true});
    if (eight != last.end() && one != last.end() && one->second > 0)
        state.counters["cpu_8_over_1"] = eight->second / one->second;
}

void printOrder(benchmark::State& state, const Adjustments& a,
                const std::optional<ColorSpace>& space = std::nullopt, bool oneCore = false,
                const char* pair = nullptr)
{
    Shop& s = shop();
    const double floor = s.floor();
    // Threads made from here on inherit the one processor.
    std::optional<OneCore> pinned;
    if (oneCore)
        pinned.emplace();
    const Order o = s.order(a);
    const QString target = s.root.filePath(QStringLiteral("order.pdf"));
    double seconds = 0, peak = 0, cpu = 0;
    for (auto _ : state) {
        resetPeak();
        QElapsedTimer t;
        t.start();
        const double cpu0 = cpuSeconds();
        benchmark::DoNotOptimize(Renderer::shared().writePDF(o, *s.storage, target, space));
        seconds = t.nsecsElapsed() / 1e9;
        cpu = cpuSeconds() - cpu0;
        peak = peakMB();
        state.SetIterationTime(seconds);
    }
    state.counters["cpu_s_per_photo"] = cpu / kPhotos;
    state.counters["floor_cpu_s"] = s.floorCpu;
    state.counters["s_per_photo"] = seconds / kPhotos;
    state.counters["floor_s"] = floor;
    state.counters["x_floor"] = seconds / kPhotos / floor;
    state.counters["x_floor_cpu"] = cpu / kPhotos / s.floorCpu;
    state.counters["peak_MB"] = peak;
    state.counters["pdf_MB"] = QFileInfo(target).size() / 1e6;
    if (pair)
        reportPair(state, pair, oneCore, cpu / kPhotos);
}

void BM_PrintOrder(benchmark::State& state)
{
    printOrder(state, typical(), std::nullopt, false, "typical");
}

// The same on one processor: the work itself, without parallelism.
void BM_PrintOrderOneCore(benchmark::State& state)
{
    printOrder(state, typical(), std::nullopt, true, "typical");
}

void BM_PrintOrderProfileOneCore(benchmark::State& state)
{
    printOrder(state, typical(), printerProfile(), true, "profile");
}

// The same photos turned a quarter onto the page.
void BM_PrintOrderTurned(benchmark::State& state)
{
    Adjustments a = typical();
    a.rotation = 90;
    printOrder(state, a);
}

// The same photos through a printer's ICC profile.
void BM_PrintOrderProfile(benchmark::State& state)
{
    printOrder(state, typical(), printerProfile(), false, "profile");
}

// Writes the order's PDF once per iteration, timed by hand, and reports the
// peak memory of the last write.
void writeTimed(benchmark::State& state, const Order& o, const QString& target)
{
    double peak = 0;
    for (auto _ : state) {
        resetPeak();
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(Renderer::shared().writePDF(o, *shop().storage, target));
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        peak = peakMB();
    }
    state.counters["peak_MB"] = peak;
}

// One photo as 1 copy and as 5000 copies: time, memory and file size.
void BM_Copies(benchmark::State& state)
{
    Shop& s = shop();
    const Order o = s.order(typical(), state.range(0), 1);
    const QString target = s.root.filePath(QStringLiteral("copies.pdf"));
    writeTimed(state, o, target);
    state.counters["pdf_MB"] = QFileInfo(target).size() / 1e6;
}

// A 20 000 × 20 000 photo (exactly the 400-megapixel limit).
void BM_HugePhoto(benchmark::State& state)
{
    Shop& s = shop();
    const QString file = cameraFile(0, 20000, 20000);
    Order o = s.order(typical(), 1, 1);
    o.photos[0].asset = s.storage->importAsset(file);
    writeTimed(state, o, s.root.filePath(QStringLiteral("huge.pdf")));
}

// 320-pixel thumbnails of the 20 files, cache emptied first, against a plain
// libvips thumbnail (what vipsthumbnail does) of the same files.
void BM_Thumbnails(benchmark::State& state)
{
    Shop& s = shop();
    const bool ours = state.range(0) == 1;
    for (auto _ : state) {
        Renderer::shared().thumbCache().clear();
        QElapsedTimer t;
        t.start();
        for (const QString& file : s.files) {
            if (ours) {
                benchmark::DoNotOptimize(Renderer::shared().thumbnail(file, 320));
            } else {
                size_t size = 0;
                void* data = VImage::thumbnail(file.toUtf8().constData(), 320).write_to_memory(&size);
                g_free(data);
            }
        }
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
    state.SetLabel(ours ? "Renderer::thumbnail" : "vips thumbnail");
    state.counters["s_per_photo"] = benchmark::Counter(kPhotos, benchmark::Counter::kIsIterationInvariantRate
                                                                    | benchmark::Counter::kInvert);
}

// One rendered print page stored as JPEG (quality 95, 4:4:4) or Flate.
void BM_PageImage(benchmark::State& state)
{
    Shop& s = shop();
    const Order o = s.order(typical(), 1, 1);
    static const QImage page = Renderer::shared().renderPage(
        s.storage->assetURL(o.photos[0].asset), o.photos[0], o.preset,
        PrintGeometry::make(o.preset, o.rollWidth), printDPI);
    const VImage raster = VImage::new_from_memory(const_cast<uchar*>(page.constBits()),
                                                  size_t(page.sizeInBytes()), page.width(),
                                                  page.height(), 4, VIPS_FORMAT_UCHAR);
    const auto compression = state.range(0) == 0 ? PdfWriter::Compression::jpeg : PdfWriter::Compression::flate;
    qsizetype bytes = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        bytes = PdfWriter::encode(raster, compression).data.size();
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
    }
    state.SetLabel(compression == PdfWriter::Compression::jpeg ? "JPEG q95 4:4:4" : "Flate");
    state.counters["MB"] = bytes / 1e6;
}

// The pages of the typical correction (plain, or through the printer profile) against reference pages kept in the
// bench folder (written by the first run, so a change of the pipeline is
// measured against the pages made before it): the largest per-channel mean
// absolute difference over the photos, in 8-bit steps, and the largest single
// sample difference.
void BM_PageDifference(benchmark::State& state)
{
    Shop& s = shop();
    const Order o = s.order(typical(), 1, 5);
    const PrintGeometry geometry = PrintGeometry::make(o.preset, o.rollWidth);
    const bool profiled = state.range(0) == 1;
    const std::optional<ColorSpace> space = profiled ? std::optional(printerProfile()) : std::nullopt;
    double worstMean = 0, worstSample = 0;
    bool wrote = false;
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) {
            const QImage page = Renderer::shared().renderPage(s.storage->assetURL(o.photos[i].asset),
                                                              o.photos[i], o.preset, geometry, printDPI,
                                                              space);
            const VImage now = VImage::new_from_memory(const_cast<uchar*>(page.constBits()),
                                                       size_t(page.sizeInBytes()), page.width(),
                                                       page.height(), 4, VIPS_FORMAT_UCHAR)
                                   .extract_band(0, VImage::option()->set("n", 3));
            const QString ref = cacheDir() + (profiled ? QStringLiteral("/reference-profiled-page-%1.png")
                                                     : QStringLiteral("/reference-page-%1.png"))
                                              .arg(i);
            if (!QFileInfo::exists(ref)) {
                now.pngsave(ref.toUtf8().constData());
                wrote = true;
                continue;
            }
            const VImage before = VImage::new_from_file(ref.toUtf8().constData());
            const VImage diff = (now.cast(VIPS_FORMAT_FLOAT) - before.cast(VIPS_FORMAT_FLOAT)).abs();
            for (int b = 0; b < 3; ++b)
                worstMean = std::max(worstMean, diff[b].avg());
            worstSample = std::max(worstSample, diff.max());
        }
    }
    state.SetLabel(wrote ? "reference pages written" : "against the reference pages");
    state.counters["mean_diff"] = worstMean;
    state.counters["max_diff"] = worstSample;
}

} // namespace

BENCHMARK(BM_PrintOrder)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_PrintOrderOneCore)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_PrintOrderProfileOneCore)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_PrintOrderTurned)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_PrintOrderProfile)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Copies)->Arg(1)->Arg(5000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_Thumbnails)->Arg(0)->Arg(1)->Iterations(2)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageImage)->Arg(0)->Arg(1)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageDifference)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_HugePhoto)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
