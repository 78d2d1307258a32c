#include "render/OutputTransform.h"

#include "render/CallingThread.h"
#include "render/LineOp.h"

#include <lcms2.h>

#include <glib-object.h>

#include <algorithm>
#include <cstring>
#include <thread>
#include <vector>

using vips::VImage;

namespace {

// Rows converted per thread at most; a page is split over a few threads.
constexpr int kMaxThreads = 4;

VImage colourBands(const VImage& in)
{
    return in.bands() > 3 ? in.extract_band(0, VImage::option()->set("n", 3)) : in;
}

void freeBuffer(VipsImage*, void* buffer) { g_free(buffer); }

// vips's own scRGB → 8-bit sRGB curve sampled at 2^16 steps of linear light:
// a lookup instead of a function call per pixel. Near black a step is a
// twentieth of an 8-bit step, so a sample differs from the exact curve only
// where it lies that close to a rounding boundary.
constexpr int kCurveSteps = 65535;

const std::vector<unsigned char>& srgbCurve()
{
    static const std::vector<unsigned char> curve = [] {
        std::vector<unsigned char> c(kCurveSteps + 1);
        for (int i = 0; i <= kCurveSteps; ++i) {
            const float v = float(i) / float(kCurveSteps);
            int r = 0, g = 0, b = 0, outOfGamut = 0;
            vips_col_scRGB2sRGB_8(v, v, v, &r, &g, &b, &outOfGamut);
            c[size_t(i)] = static_cast<unsigned char>(std::clamp(r, 0, 255));
        }
        return c;
    }();
    return curve;
}

// Three linear float bands as 8-bit sRGB, clipped to the gamut.
VImage toSrgb8(const VImage& colour)
{
    if (colour.bands() != 3)
        return colour.colourspace(VIPS_INTERPRETATION_sRGB);
    const unsigned char* curve = srgbCurve().data();
    const VImage out = LineOp::make(
        {colour}, 3,
        [curve](const float* const* in, void* line, int width) {
            auto* q = static_cast<unsigned char*>(line);
            const float* p = in[0];
            for (int i = 0; i < 3 * width; ++i) {
                const float v = p[i];
                // NaN and everything below black give 0.
                q[i] = v > 0 ? (v < 1 ? curve[int(v * float(kCurveSteps) + 0.5f)] : curve[kCurveSteps]) : curve[0];
            }
        },
        VIPS_FORMAT_UCHAR);
    return out.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

} // namespace

struct OutputTransform::Lcms {
    cmsHTRANSFORM transform = nullptr;
    ~Lcms()
    {
        if (transform)
            cmsDeleteTransform(transform);
    }
};

OutputTransform::OutputTransform(const std::optional<ColorSpace>& space) : m_space(space)
{
    if (!space)
        return;
    // A handle of our own: the shared one may be read by other threads.
    cmsHPROFILE out = cmsOpenProfileFromMem(space->iccData().constData(),
                                            cmsUInt32Number(space->iccData().size()));
    if (!out || cmsGetColorSpace(out) != cmsSigRgbData) {
        if (out)
            cmsCloseProfile(out);
        m_usable = false;
        return;
    }
    cmsHPROFILE in = cmsCreate_sRGBProfile();
    auto lcms = std::make_shared<Lcms>();
    // Without the one-pixel cache a transform may run on several threads.
    // From 8-bit samples, so that lcms2 takes its fast path for matrix-shaper
    // profiles (half the time of 16-bit input, a difference far below one
    // step of the printed samples on average).
    lcms->transform = cmsCreateTransform(in, TYPE_RGB_8, out, TYPE_RGB_8, INTENT_PERCEPTUAL,
                                         cmsFLAGS_NOCACHE);
    cmsCloseProfile(in);
    cmsCloseProfile(out);
    if (!lcms->transform) {
        m_usable = false;
        return;
    }
    m_lcms = lcms;
    const cmsUInt8Number white[3] = {255, 255, 255};
    cmsUInt8Number w[3];
    cmsDoTransform(m_lcms->transform, white, w, 1);
    m_white = {double(w[0]), double(w[1]), double(w[2])};
}

OutputTransform::~OutputTransform() = default;

bool OutputTransform::usable() const { return m_usable; }

std::array<double, 3> OutputTransform::white() const { return m_white; }

QColorSpace OutputTransform::qColorSpace() const
{
    if (!m_space)
        return QColorSpace(QColorSpace::SRgb);
    return QColorSpace::fromIccProfile(m_space->iccData());
}

VImage OutputTransform::apply(const VImage& linear) const
{
    const VImage colour = colourBands(linear).copy(
        VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
    VImage alpha;
    if (linear.bands() > 3)
        alpha = linear.extract_band(3).round(VIPS_OPERATION_ROUND_RINT).cast(VIPS_FORMAT_UCHAR);

    VImage out;
    if (!m_lcms) {
        out = toSrgb8(colour);
        if (!alpha.is_null())
            out = out.bandjoin(alpha);
        return out;
    }

    // 8-bit sRGB in memory, then lcms2 row by row on a few threads, the
    // first share on this one.
    const VImage rgb8 = CallingThread::held(toSrgb8(colour));
    const int w = rgb8.width(), h = rgb8.height();
    const auto* in = static_cast<const cmsUInt8Number*>(vips_image_get_data(rgb8.get_image()));
    auto* buffer = static_cast<cmsUInt8Number*>(g_malloc(size_t(w) * size_t(h) * 3));
    // A picture limited to fewer vips threads (a print run's) keeps that limit.
    const int threads = std::clamp(
        vips_image_get_concurrency(rgb8.get_image(), int(std::thread::hardware_concurrency())), 1, kMaxThreads);
    const int rowsPer = (h + threads - 1) / threads;
    auto convert = [&](int t) {
        const int y0 = t * rowsPer, y1 = std::min(h, y0 + rowsPer);
        if (y0 < y1)
            cmsDoTransform(m_lcms->transform, in + size_t(y0) * w * 3, buffer + size_t(y0) * w * 3,
                           cmsUInt32Number(size_t(y1 - y0) * w));
    };
    std::vector<std::thread> workers;
    for (int t = 1; t < threads; ++t)
        workers.emplace_back(convert, t);
    convert(0);
    for (std::thread& t : workers)
        t.join();
    VImage converted = VImage::new_from_memory(buffer, size_t(w) * size_t(h) * 3, w, h, 3,
                                               VIPS_FORMAT_UCHAR);
    g_signal_connect(converted.get_image(), "postclose", G_CALLBACK(freeBuffer), buffer);
    out = converted.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
    if (rgb8.get_typeof(VIPS_META_CONCURRENCY) != 0)
        out.set(VIPS_META_CONCURRENCY, rgb8.get_int(VIPS_META_CONCURRENCY));
    if (!alpha.is_null())
        out = CallingThread::held(out.bandjoin(alpha));
    return out;
}
