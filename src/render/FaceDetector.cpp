/*
 * Finds faces by reducing the picture to at most 1024 pixels on its long side, converting it to
 * 8-bit grey in memory and running an OpenCV cascade on an equalised copy. Cascades are loaded
 * once per file path into a process-wide registry and each is used under its own lock, so
 * concurrent callers serialise only on detection with the same cascade. Any vips or OpenCV failure
 * yields no faces. Results are rescaled to 0…1 with y flipped to a bottom-left origin.
 */
#include "render/FaceDetector.h"

#include "render/CallingThread.h"
#include "render/Filters.h"

#include <QFile>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

using vips::VImage;

namespace {

// Faces are found on a copy of at most this long side: enough for any face
// worth smoothing, and the detector's time grows with the pixel count.
constexpr int kDetectSide = 1024;

// A classifier is not safe for concurrent detection: one per cascade file,
// used under its lock.
struct Cascade {
    std::mutex lock;
    cv::CascadeClassifier classifier;
    bool loaded = false;
};

// Entries are never removed, so the returned pointer stays valid; a failed load is cached too and
// is never retried for that path.
Cascade* cascadeFor(const QString& path)
{
    static std::mutex registryLock;
    static std::map<QString, std::unique_ptr<Cascade>> registry;
    std::lock_guard guard(registryLock);
    auto& slot = registry[path];
    if (!slot) {
        slot = std::make_unique<Cascade>();
        try {
            slot->loaded = slot->classifier.load(QFile::encodeName(path).toStdString());
        } catch (const cv::Exception&) {
            slot->loaded = false;
        }
    }
    return slot.get();
}

} // namespace

namespace FaceDetector {

std::vector<QRectF> faces(const VImage& image, const QString& cascadePath)
{
    Cascade* cascade = cascadeFor(cascadePath);
    if (!cascade->loaded)
        return {};

    cv::Mat grey;
    try {
        VImage small = Filters::downscaled(image, kDetectSide);
        if (small.bands() > 3)
            small = small.extract_band(0, VImage::option()->set("n", 3));
        // Labelled scRGB so colourspace converts from linear light to the gamma-encoded grey the
        // detector expects.
        small = small.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB))
                    .colourspace(VIPS_INTERPRETATION_B_W)
                    .cast(VIPS_FORMAT_UCHAR);
        // Computes the pixels into memory so vips_image_get_data has a buffer to return.
        small = CallingThread::held(small);
        const void* data = vips_image_get_data(small.get_image());
        if (!data || small.bands() != 1)
            return {};
        // Copied out because the buffer belongs to `small`, freed when the try block ends.
        cv::Mat(small.height(), small.width(), CV_8UC1, const_cast<void*>(data)).copyTo(grey);
    } catch (const vips::VError&) {
        return {};
    }
    if (grey.empty())
        return {};

    cv::equalizeHist(grey, grey);
    std::vector<cv::Rect> found;
    // The smallest face is a twentieth of the short side, at least 24: a 1024×768 copy gives 38
    // pixels, a 400×300 one 24.
    const int minFace = std::max(24, std::min(grey.cols, grey.rows) / 20);
    try {
        std::lock_guard guard(cascade->lock);
        cascade->classifier.detectMultiScale(grey, found, 1.1, 5, 0, cv::Size(minFace, minFace));
    } catch (const cv::Exception&) {
        return {};
    }

    const double w = grey.cols, h = grey.rows;
    std::vector<QRectF> out;
    out.reserve(found.size());
    for (const cv::Rect& r : found)
        out.emplace_back(r.x / w, 1.0 - (r.y + r.height) / h, r.width / w, r.height / h);
    return out;
}

} // namespace FaceDetector
