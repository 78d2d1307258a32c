// The print PDF and the JPEG of a page.

#include "render/Renderer.h"

#include "model/AppError.h"
#include "model/Order.h"
#include "printer/PrintGeometry.h"
#include "render/OutputTransform.h"
#include "render/PdfWriter.h"
#include "store/Storage.h"

#include <QColorSpace>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <vector>

using vips::VImage;

namespace {

constexpr qint64 kMaxSheets = 5000;
// Photos rendered side by side by one print run, one per processor, each
// computed wholly on the thread that renders it (limited to one vips thread):
// more threads than processors only cost switching, and a photo's decoding
// runs on one thread anyway. More photos at once would only add memory.
constexpr int kMaxPhotosAtOnce = 8;
constexpr int kThreadsPerPrintedPhoto = 1;

int photosAtOnce()
{
    return std::clamp(QThread::idealThreadCount(), 1, kMaxPhotosAtOnce);
}

AppError cancelledError() { return AppError(QStringLiteral("Hazırlık durduruldu.")); }

// An RGBA8888 QImage seen by vips without a copy; valid while `image` lives.
VImage wrap(const QImage& image)
{
    return VImage::new_from_memory(const_cast<uchar*>(image.constBits()), size_t(image.sizeInBytes()),
                                   image.width(), image.height(), 4, VIPS_FORMAT_UCHAR);
}

// Runs `work` for jobs 0 … count−1 on a few threads, a bounded number of jobs
// ahead of the one taken last, and hands the results out in job order.
template <typename Result>
class InOrder {
public:
    using Work = std::function<Result(size_t)>;

    InOrder(size_t count, int threads, size_t window, Work work)
        : m_count(count), m_window(std::max<size_t>(window, 1)), m_work(std::move(work)),
          m_results(count), m_errors(count), m_done(count, false)
    {
        // vips threads: only those keep their pixel buffers from one tile to
        // the next, and they let go of vips's per-thread state when they end.
        for (int i = 0; i < threads; ++i) {
            if (GThread* t = vips_g_thread_new("print", &InOrder::main, this))
                m_threads.push_back(t);
        }
        if (m_threads.empty()) {
            vips_error_clear();
            throw AppError(QStringLiteral("Baskı sayfası oluşturulamadı."));
        }
    }

    ~InOrder()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        for (GThread* t : m_threads)
            g_thread_join(t);
    }

    // Waits for job i; rethrows what it threw.
    Result take(size_t i)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return bool(m_done[i]); });
        m_taken = i + 1;
        m_changed.notify_all();
        if (m_errors[i])
            std::rethrow_exception(m_errors[i]);
        return std::move(m_results[i]);
    }

private:
    static gpointer main(gpointer self)
    {
        static_cast<InOrder*>(self)->run();
        return nullptr;
    }

    void run()
    {
        for (;;) {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [&] {
                return m_stop || m_next >= m_count || m_next < m_taken + m_window;
            });
            if (m_stop || m_next >= m_count)
                break;
            const size_t i = m_next++;
            lock.unlock();
            Result result{};
            std::exception_ptr error;
            try {
                result = m_work(i);
            } catch (...) {
                error = std::current_exception();
            }
            // vips keeps a thread's pixel buffers for each picture it has
            // computed, even after the picture is gone; a long order would
            // pile them up.
            vips_thread_shutdown();
            lock.lock();
            m_results[i] = std::move(result);
            m_errors[i] = error;
            m_done[i] = true;
            m_changed.notify_all();
        }
    }

    const size_t m_count;
    const size_t m_window;
    const Work m_work;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<Result> m_results;
    std::vector<std::exception_ptr> m_errors;
    std::vector<char> m_done;
    size_t m_next = 0;
    size_t m_taken = 0;
    bool m_stop = false;
    std::vector<GThread*> m_threads;
};

} // namespace

qint64 Renderer::writePDF(const Order& order, const Storage& storage, const QString& to,
                          const std::optional<ColorSpace>& outputSpace,
                          const std::function<bool()>& isCancelled) const
{
    const qint64 sheets = order.totalSheets();
    if (sheets < 1)
        throw AppError(QStringLiteral("Basılacak adet yok."));
    if (sheets > kMaxSheets)
        throw AppError(QStringLiteral("Bir siparişte en fazla 5000 baskı olabilir."));
    const PrintGeometry geometry = PrintGeometry::make(order.preset, order.rollWidth, order.paper);
    auto cancelled = [&] { return isCancelled && isCancelled(); };

    PdfWriter pdf(to, geometry.pagePoints(), outputSpace);
    const OutputTransform output(outputSpace);

    // Photos without copies give no page and are not read.
    std::vector<qsizetype> printed;
    for (qsizetype i = 0; i < order.photos.size(); ++i)
        if (order.photos[i].copies > 0)
            printed.push_back(i);

    // Each photo is rendered once, however many copies it has; a few photos
    // are rendered ahead while the earlier ones are stored.
    auto render = [&](size_t job) {
        const PhotoItem& photo = order.photos[printed[job]];
        const QString path = storage.assetURL(photo.asset);
        if (!QFileInfo::exists(path))
            throw AppError(photo.originalName
                           + QStringLiteral(" arşivde bulunamadı; baskı gönderilmedi."));
        // Encoded straight from the page's pipeline: no page raster is held.
        PdfWriter::EncodedImage encoded = PdfWriter::encode(
            pageRaster(path, photo, order.preset, geometry, printDPI, output, std::nullopt,
                       kThreadsPerPrintedPhoto));
        return encoded;
    };
    const int threads = int(std::min<size_t>(printed.size(), size_t(photosAtOnce())));
    InOrder<PdfWriter::EncodedImage> ahead(printed.size(), threads, size_t(2 * threads), render);

    for (size_t job = 0; job < printed.size(); ++job) {
        if (cancelled())
            throw cancelledError();
        const int image = pdf.addImage(ahead.take(job));
        pdf.addPages(image, order.photos[printed[job]].copies);
    }
    pdf.close();
    if (cancelled())
        throw cancelledError();
    pdf.commit();
    return pdf.pageCount();
}

void Renderer::writeJPEG(const QImage& raster, const QString& to, double dpi) const
{
    const AppError failed(QStringLiteral("JPEG yazılamadı."));
    if (raster.isNull() || !(dpi >= 1 && dpi <= 65535))
        throw failed;
    const QImage rgba = raster.convertToFormat(QImage::Format_RGBA8888);
    QByteArray jpeg;
    try {
        // Resolution in pixels per millimetre.
        VImage image = wrap(rgba).extract_band(0, VImage::option()->set("n", 3)).copy(
            VImage::option()
                ->set("interpretation", VIPS_INTERPRETATION_sRGB)
                ->set("xres", dpi / 25.4)
                ->set("yres", dpi / 25.4));
        const QByteArray icc = rgba.colorSpace().isValid() ? rgba.colorSpace().iccProfile() : QByteArray();
        if (!icc.isEmpty())
            vips_image_set_blob_copy(image.get_image(), VIPS_META_ICC_NAME, icc.constData(),
                                     size_t(icc.size()));
        VipsBlob* blob = image.jpegsave_buffer(VImage::option()
                                                   ->set("Q", PdfWriter::kJpegQuality)
                                                   ->set("subsample_mode", VIPS_FOREIGN_SUBSAMPLE_OFF));
        size_t size = 0;
        const void* bytes = vips_blob_get(blob, &size);
        jpeg = QByteArray(static_cast<const char*>(bytes), qsizetype(size));
        vips_area_unref(VIPS_AREA(blob));
    } catch (const vips::VError&) {
        throw failed;
    }
    // libvips records the resolution in EXIF only; readers that look at the
    // JFIF density (Qt among them) would see none, so one is put first.
    if (!jpeg.startsWith(QByteArray("\xFF\xD8\xFF\xE0", 4))) {
        const int d = int(std::lround(dpi));
        const char app0[] = {'\xFF', '\xE0', 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 1,
                             char(d >> 8), char(d & 0xFF), char(d >> 8), char(d & 0xFF), 0, 0};
        jpeg.insert(2, QByteArray(app0, sizeof app0));
    }
    QSaveFile file(to);
    if (!file.open(QIODevice::WriteOnly) || file.write(jpeg) != jpeg.size() || !file.commit())
        throw failed;
}
