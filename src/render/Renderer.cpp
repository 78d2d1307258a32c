#include "render/Renderer.h"

#include "model/AppError.h"
#include "render/AutoEnhance.h"
#include "render/CallingThread.h"
#include "render/FaceDetector.h"
#include "render/Filters.h"
#include "render/SourceCache.h"

#include <QFile>
#include <QFileInfo>
#include <QtGlobal>

#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>
#ifdef __GLIBC__
#include <malloc.h>
#endif

using vips::VImage;

namespace {

// Decoded sources up to this size stay in memory, larger ones go to a
// temporary file (the threshold vips itself uses for random access).
constexpr double kMemorySourceBytes = 100.0 * 1024 * 1024;
// Allocations from this size up are mapped from the system one by one.
constexpr int kSystemAllocationBytes = 1024 * 1024;

void startVips()
{
    static std::once_flag once;
    std::call_once(once, [] {
        if (VIPS_INIT("kirimat"))
            qFatal("libvips could not be started");
        vips_concurrency_set(Renderer::kThreadsPerImage);
        // Every load opens a new source, so cached operations are never hit
        // again; they would only keep decoded photos alive.
        vips_cache_set_max(0);
#ifdef __GLIBC__
        // Decoded photos and pages come straight from the system and go back
        // when freed. Left to itself the allocator raises this threshold as
        // large blocks are freed and keeps them in each thread's arena for
        // the rest of the run; trimming every arena after each photo instead
        // takes the pages of the photos still rendering on other threads.
        mallopt(M_MMAP_THRESHOLD, kSystemAllocationBytes);
#endif
        // Photo files come from customers: no loaders that vips marks as
        // unsafe for untrusted input (ImageMagick, MAT, FITS, …).
        vips_block_untrusted_set(TRUE);
    });
}

// A source opened on the file itself: file names are never parsed for vips
// load options (a name ending in "]" would be).
vips::VSource sourceFor(const QString& path)
{
    return vips::VSource::new_from_file(QFile::encodeName(path).constData());
}

// Decodes the whole image now, so that a damaged file fails at load time,
// and keeps the pixels for random access.
VImage materialised(const VImage& image)
{
    const double bytes = double(VIPS_IMAGE_SIZEOF_IMAGE(image.get_image()));
    if (bytes <= kMemorySourceBytes)
        return CallingThread::held(image);
    VImage disc = VImage::new_temp_file(".v");
    image.write(disc);
    return disc;
}

double maxAlpha(const VImage& image)
{
    switch (image.format()) {
    case VIPS_FORMAT_USHORT:
    case VIPS_FORMAT_SHORT:
        return 65535;
    default:
        return 255;
    }
}

// The embedded ICC profile describes pixels with this many colour bands
// (a preview made from a CMYK file is RGB but may still carry its profile).
bool profileFits(const VImage& colour)
{
    size_t length = 0;
    const void* data = colour.get_blob(VIPS_META_ICC_NAME, &length);
    if (length < 20)
        return false;
    const QByteArray space(static_cast<const char*>(data) + 16, 4);
    switch (colour.bands()) {
    case 1:
        return space == "GRAY";
    case 3:
        return space == "RGB ";
    case 4:
        return space == "CMYK";
    default:
        return false;
    }
}

// A decoded image in linear-light scRGB float, through its embedded ICC
// profile when it has a fitting one; alpha scaled to 0–255.
VImage toLinear(const VImage& in)
{
    VImage colour = in;
    VImage alpha;
    if (in.has_alpha()) {
        colour = in.extract_band(0, VImage::option()->set("n", in.bands() - 1));
        alpha = in.extract_band(in.bands() - 1).cast(VIPS_FORMAT_FLOAT) * (255.0 / maxAlpha(in));
    }
    VImage linear;
    if (colour.get_typeof(VIPS_META_ICC_NAME) != 0 && profileFits(colour)) {
        try {
            linear = colour
                         .icc_import(VImage::option()
                                         ->set("pcs", VIPS_PCS_XYZ)
                                         ->set("embedded", true))
                         .colourspace(VIPS_INTERPRETATION_scRGB);
        } catch (const vips::VError&) {
            linear = VImage();
        }
    }
    if (linear.is_null())
        linear = colour.colourspace(VIPS_INTERPRETATION_scRGB);
    if (linear.format() != VIPS_FORMAT_FLOAT)
        linear = linear.cast(VIPS_FORMAT_FLOAT);
    if (!alpha.is_null())
        linear = linear.bandjoin(alpha);
    return linear.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
}

} // namespace

Renderer::Renderer()
{
    startVips();
}

Renderer& Renderer::shared()
{
    static Renderer renderer;
    return renderer;
}

const ColorSpace& Renderer::sRGB() const
{
    return ColorSpace::sRGB();
}

std::optional<QSize> Renderer::imageSize(const QString& path)
{
    startVips();
    try {
        const VImage header = VImage::new_from_source(
            sourceFor(path), "", VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
        const int w = header.width(), h = header.height();
        if (w < 1 || h < 1)
            return std::nullopt;
        if (vips_image_get_orientation_swap(header.get_image()))
            return QSize(h, w);
        return QSize(w, h);
    } catch (const vips::VError&) {
        return std::nullopt;
    }
}

namespace {

// The displayed size of a photo that may be decoded; throws the refusals
// that come before any decoding.
QSize decodableSize(const QString& path)
{
    const std::optional<QSize> size = Renderer::imageSize(path);
    if (!size)
        throw AppError(QFileInfo(path).fileName() + QStringLiteral(" okunamadı veya desteklenmeyen biçim."));
    if (double(size->width()) * double(size->height()) > Renderer::kMaxSourcePixels)
        throw AppError(QFileInfo(path).fileName() + QStringLiteral(" çok büyük (400 MP üstü)."));
    return *size;
}

// The whole file read once from top to bottom: a damaged file fails when
// its pixels are computed (a random-access read would only warn).
// With `threads` above zero, every image computed from the decoded one runs
// on at most that many vips threads (the hint travels with the image's
// metadata); else on vips's own number.
VImage strictDecode(const QString& path, int jpegShrink = 1, int threads = 0)
{
    auto options =
        VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL)->set("fail_on", VIPS_FAIL_ON_ERROR);
    if (jpegShrink > 1)
        options->set("shrink", jpegShrink);
    VImage image = VImage::new_from_source(sourceFor(path), "", options);
    if (threads > 0)
        image.set(VIPS_META_CONCURRENCY, threads);
    return image;
}

// The JPEG decoder's own reduction (1, 2, 4 or 8) for a reduction by `factor`:
// the largest that the box shrink of Filters::resized would have done anyway.
int jpegShrink(const VImage& header, double factor)
{
    if (!header.get_typeof("vips-loader")
        || !QByteArray(header.get_string("vips-loader")).startsWith("jpegload"))
        return 1;
    const int box = Filters::boxFactor(factor);
    int shrink = 1;
    while (shrink < 8 && shrink * 2 <= box)
        shrink *= 2;
    return shrink;
}

AppError openError(const QString& path)
{
    return AppError(QFileInfo(path).fileName() + QStringLiteral(" açılamadı."));
}

// The whole photo decoded into the held copy, so that a damaged file fails here.
VImage fullImage(const QString& path, int threads = 0)
{
    try {
        return toLinear(materialised(strictDecode(path, 1, threads)).autorot());
    } catch (const vips::VError&) {
        throw openError(path);
    }
}

} // namespace

SourceCache& Renderer::sourceCache() const
{
    static SourceCache cache;
    return cache;
}

VImage Renderer::load(const QString& path, std::optional<double> maxPixels) const
{
    const QSize size = decodableSize(path);

    const int longSide = std::max(size.width(), size.height());
    if (maxPixels && longSide > *maxPixels) {
        const double limit = std::trunc(*maxPixels);
        if (limit >= 1 && limit < INT_MAX) {
            // Previews keep their decoded source: a changed correction must
            // not decode the photo again.
            const QString cacheKey = limit <= SourceCache::kMaxSide ? SourceCache::key(path, int(limit)) : QString();
            if (!cacheKey.isEmpty())
                if (std::optional<VImage> cached = sourceCache().find(cacheKey))
                    return toLinear(*cached);
            try {
                // Shrink-on-load where the format offers it, orientation applied.
                const VImage thumb = VImage::thumbnail_source(
                    sourceFor(path), int(limit),
                    VImage::option()
                        ->set("height", int(limit))
                        ->set("size", VIPS_SIZE_DOWN)
                        ->set("fail_on", VIPS_FAIL_ON_ERROR));
                const VImage decoded = thumb.copy_memory();
                if (!cacheKey.isEmpty())
                    sourceCache().insert(cacheKey, decoded);
                return toLinear(decoded);
            } catch (const vips::VError&) {
                // fall back to the full image
            }
        }
    }

    return fullImage(path);
}

VImage Renderer::corrected(const VImage& image, const Adjustments& a, double presetSharpness) const
{
    VImage current = image;

    if (a.noise > 0)
        current = Filters::noiseReduction(current, 0.04 * a.noise, 0.4);

    if (a.isAuto && a.autoStrength > 0) {
        const VImage target = sceneCorrected(current, a.correctionMode(), a.level);
        current = Filters::dissolve(current, target, std::min(a.autoStrength, 1.0));
    }

    // Steps 3 to 6 are colour maps: composed in their order and applied in
    // one pass, so that the printed page computes them once.
    Filters::ColourMap colour;
    bool recoloured = false;
    auto andThen = [&](const Filters::ColourMap& map) {
        colour = colour.then(map);
        recoloured = true;
    };
    if (a.y != 0 || a.m != 0 || a.c != 0)
        andThen(Filters::ColourMap::gains(1 + 0.02 * double(a.c), 1 + 0.02 * double(a.m),
                                          1 + 0.02 * double(a.y)));

    if (a.d != 0)
        andThen(Filters::ColourMap::exposure(-0.08 * double(a.d)));

    const bool colourless = a.blackWhite || a.sepia;
    if (a.brightness != 0 || a.contrast != 0 || a.saturation != 0 || colourless)
        andThen(Filters::ColourMap::colorControls(0.25 * a.brightness, 1 + 0.5 * a.contrast,
                                                  colourless ? 0.0 : std::max(1 + a.saturation, 0.0)));

    if (a.sepia)
        andThen(Filters::ColourMap::sepiaTone(0.85));

    if (recoloured)
        current = Filters::mapped(current, colour);

    if (a.smoothSkin > 0)
        current = skinSmoothed(current, a.smoothSkin);

    const double sharpness = presetSharpness + a.sharpness;
    if (sharpness > 0)
        current = Filters::sharpenLuminance(current, std::min(0.08 * sharpness, 2.0));

    return current;
}

VImage Renderer::sceneCorrected(const VImage& image, CorrectionMode mode, qint64 level) const
{
    const double k = 1 + 0.12 * double(std::clamp<qint64>(level, -5, 5));
    if (mode == CorrectionMode::night)
        return Filters::colorControls(Filters::exposure(image, -0.15 * k), 0, 1 + 0.08 * k, 1);

    // The enhancement measures the image; a picture that cannot be measured
    // is taken as needing nothing.
    VImage enhanced = image;
    try {
        enhanced = AutoEnhance::apply(image);
    } catch (const vips::VError&) {
        enhanced = image;
    }

    switch (mode) {
    case CorrectionMode::standard:
        return enhanced;
    case CorrectionMode::portrait:
        return Filters::lightenBlend(enhanced, image);
    case CorrectionMode::scenery:
        return Filters::vibrance(enhanced, 0.35 * k);
    case CorrectionMode::sunset:
        return Filters::temperatureAndTint(Filters::vibrance(enhanced, 0.25 * k), {6500, 0},
                                           {6500 - 900 * k, 0});
    case CorrectionMode::flower:
    case CorrectionMode::macro:
        return Filters::sharpenLuminance(Filters::vibrance(enhanced, 0.45 * k), 0.25 * k);
    case CorrectionMode::backlight:
        return Filters::lightenBlend(Filters::highlightShadow(enhanced, std::min(0.6 * k, 1.0), 1),
                                     image);
    case CorrectionMode::redLeaves:
        return Filters::temperatureAndTint(Filters::vibrance(enhanced, 0.5 * k), {6500, 0},
                                           {6500 - 500 * k, 0});
    case CorrectionMode::souvenir:
        return Filters::colorControls(Filters::lightenBlend(enhanced, image), 0.02 * k, 1, 1);
    case CorrectionMode::film:
        return Filters::dissolve(enhanced, Filters::photoEffectTransfer(enhanced),
                                 std::min(0.5 * k, 1.0));
    case CorrectionMode::night:
        break;
    }
    return enhanced;
}

VImage Renderer::skinSmoothed(const VImage& image, double amount) const
{
    if (!(amount > 0))
        return image;
    const std::vector<QRectF> faces = FaceDetector::faces(image);
    if (faces.empty())
        return image;

    const double W = image.width(), H = image.height();

    // Each face's ellipse, in pixels from the top-left corner.
    struct Spot {
        double cx, cy, r;
    };
    std::vector<Spot> spots;
    double left = W, top = H, right = 0, bottom = 0;
    for (const QRectF& b : faces) {
        const double cx = b.center().x() * W;
        const double cy = H - b.center().y() * H;
        const double r = 0.62 * std::max(b.width() * W, b.height() * H);
        spots.push_back({cx, cy, r});
        left = std::min(left, cx - r);
        top = std::min(top, cy - r);
        right = std::max(right, cx + r);
        bottom = std::max(bottom, cy + r);
    }
    // Only the faces' square surroundings can change: work on that part alone.
    const int x0 = std::clamp(int(std::floor(left)), 0, int(W));
    const int y0 = std::clamp(int(std::floor(top)), 0, int(H));
    const int x1 = std::clamp(int(std::ceil(right)), 0, int(W));
    const int y1 = std::clamp(int(std::ceil(bottom)), 0, int(H));
    if (x1 <= x0 || y1 <= y0)
        return image;
    const int w = x1 - x0, h = y1 - y0;

    VImage mask = VImage::black(w, h).cast(VIPS_FORMAT_FLOAT);
    for (const Spot& s : spots)
        mask = Filters::lightenBlend(
            Filters::radialGradient(w, h, s.cx - x0, s.cy - y0, 0.55 * s.r, s.r, 1, 0), mask);
    mask = mask.extract_band(0);

    const double radius = (3 * amount + 1) * std::max(std::min(W, H) / 400, 1.5);
    // The blur sees the whole picture with its borders repeated, as if run
    // on the full extent, and is then cut to the faces' part.
    const int margin = int(std::ceil(radius * 2.2)) + 2;
    const VImage extended = image.embed(margin, margin, image.width() + 2 * margin,
                                        image.height() + 2 * margin,
                                        VImage::option()->set("extend", VIPS_EXTEND_COPY));
    const VImage around = extended.crop(x0, y0, w + 2 * margin, h + 2 * margin);
    const VImage blurred = Filters::gaussianBlurClamped(around, radius).crop(margin, margin, w, h);

    const VImage part = image.crop(x0, y0, w, h);
    const VImage smooth = Filters::dissolve(part, blurred, std::min(0.85 * amount, 1.0));
    const VImage result = Filters::blendWithMask(smooth, part, mask);
    return image.insert(result, x0, y0)
        .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
}

VImage Renderer::loadReduced(const QString& path, const std::function<QSize(QSize)>& sizeFor,
                             int threads) const
{
    const QSize size = decodableSize(path);
    const QSize target = sizeFor(size);
    if (target.width() < 1 || target.height() < 1 || target.width() > size.width()
        || target.height() > size.height() || target == size)
        return fullImage(path, threads);

    try {
        // Decoded in one pass straight into the reduction: only the reduced
        // copy is ever held (a 400-megapixel photo needs no temporary file),
        // and a damaged file fails here. The reduction works in the stored
        // orientation, which is then applied to the small copy.
        VImage decoded = strictDecode(path, 1, threads);
        const bool swap = vips_image_get_orientation_swap(decoded.get_image());
        const int w = swap ? target.height() : target.width();
        const int h = swap ? target.width() : target.height();
        // A JPEG is decoded straight at a half, quarter or eighth of its size
        // where the reduction allows: that replaces the box shrink, and the
        // decoder does a fraction of the work.
        const int shrink = jpegShrink(decoded, std::min(double(decoded.width()) / w,
                                                        double(decoded.height()) / h));
        if (shrink > 1)
            decoded = strictDecode(path, shrink, threads);
        const bool alpha = decoded.has_alpha();
        VImage out = Filters::resized(alpha ? decoded.premultiply() : decoded, w, h);
        if (alpha)
            out = out.unpremultiply().cast(decoded.format());
        return toLinear(CallingThread::held(out).autorot());
    } catch (const vips::VError&) {
        throw openError(path);
    }
}
