#include "render/FaceDetector.h"

#include "render/Filters.h"

#include <QFile>

#include <opencv2/imgproc.hpp>
#include <opencv2/objdetect.hpp>

#include <glib.h>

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
        small = small.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB))
                    .colourspace(VIPS_INTERPRETATION_B_W)
                    .cast(VIPS_FORMAT_UCHAR);
        size_t size = 0;
        void* data = small.write_to_memory(&size);
        if (size != size_t(small.width()) * size_t(small.height())) {
            g_free(data);
            return {};
        }
        cv::Mat(small.height(), small.width(), CV_8UC1, data).copyTo(grey);
        g_free(data);
    } catch (const vips::VError&) {
        return {};
    }
    if (grey.empty())
        return {};

    cv::equalizeHist(grey, grey);
    std::vector<cv::Rect> found;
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
