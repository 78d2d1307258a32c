// Page composition, previews and thumbnails of the renderer.
//
// A page is composed in the photo's own (unturned) orientation: the source is
// scaled straight to its size on the page, straightened there if asked, and
// cut to the print area; only that area-sized raster is turned by quarter
// turns. The result equals turning the photo first, at a fraction of the work.

#include "render/Renderer.h"

#include "model/AppError.h"
#include "model/PhotoItem.h"
#include "model/Preset.h"
#include "printer/PrintGeometry.h"
#include "render/CallingThread.h"
#include "render/Filters.h"
#include "render/OutputTransform.h"
#include "render/PageLayout.h"
#include "render/ThumbnailCache.h"

#include <QFile>

#include <glib.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

using vips::VImage;

namespace {

// At 8 bits per channel about 800 MB.
constexpr double kMaxPagePixels = 200'000'000.0;

AppError pageError() { return AppError(QStringLiteral("Baskı sayfası oluşturulamadı.")); }
AppError previewError() { return AppError(QStringLiteral("Önizleme oluşturulamadı.")); }

VipsAngle clockwise(int quarterTurns)
{
    switch (quarterTurns) {
    case 1:
        return VIPS_ANGLE_D90;
    case 2:
        return VIPS_ANGLE_D180;
    case 3:
        return VIPS_ANGLE_D270;
    default:
        return VIPS_ANGLE_D0;
    }
}

VImage scRGB(const VImage& in)
{
    return in.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
}

// The rectangle `r` of a w × h raster, in that raster turned back by q
// clockwise quarter turns.
QRectF unturned(const QRectF& r, int q, double w, double h)
{
    QRectF out = r;
    for (int i = 0; i < q; ++i) {
        // One turn counter-clockwise: (x, y) in w × h goes to (y, w − x) in h × w.
        out = QRectF(out.y(), w - out.right(), out.height(), out.width());
        std::swap(w, h);
    }
    return out;
}

// To whole pixels, saturating far beyond any size vips accepts (such a size
// then fails as a rendering error instead of wrapping around).
int rounded(double v)
{
    return std::isfinite(v) ? int(std::lround(std::clamp(v, -1e9, 1e9))) : 0;
}

// The image in memory as a QImage of four 8-bit bands, sharing the buffer.
QImage toQImage(const VImage& rgba8, const QColorSpace& space)
{
    size_t size = 0;
    void* data = rgba8.write_to_memory(&size);
    QImage image(static_cast<uchar*>(data), rgba8.width(), rgba8.height(), rgba8.width() * 4,
                 QImage::Format_RGBA8888, [](void* p) { g_free(p); }, data);
    image.setColorSpace(space);
    return image;
}

VImage opaque(const VImage& rgb8)
{
    return rgb8.bands() > 3 ? rgb8 : rgb8.bandjoin_const({255});
}

// Straightens a whole picture: turned by `degrees` about its centre and cut
// to the centred rectangle of its own shape that the factor keeps. Where the
// cut reaches past the turned picture it is transparent.
VImage straightened(const VImage& in, double degrees)
{
    const double W = in.width(), H = in.height();
    const double t = std::abs(degrees) * std::numbers::pi / 180;
    const double raw = std::min((W * std::cos(t) - H * std::sin(t)) / W,
                                (H * std::cos(t) - W * std::sin(t)) / H);
    const double factor = PageLayout::straightenFactor(W, H, degrees);
    const int cw = std::max(1, rounded(factor * W)), ch = std::max(1, rounded(factor * H));

    VImage image = in;
    const bool clear = raw < PageLayout::kMinStraightenCrop;
    if (clear && image.bands() < 4)
        image = image.bandjoin_const({255});
    const bool alpha = image.bands() > 3;
    if (alpha)
        image = image.premultiply();
    const double a = degrees * std::numbers::pi / 180;
    auto options = VImage::option()
                       ->set("interpolate", vips::VInterpolate::new_from_name("bicubic"))
                       ->set("oarea", std::vector<int>{0, 0, cw, ch})
                       ->set("idx", -W / 2)
                       ->set("idy", -H / 2)
                       ->set("odx", cw / 2.0)
                       ->set("ody", ch / 2.0);
    if (alpha)
        options->set("extend", VIPS_EXTEND_BACKGROUND)->set("background", std::vector<double>{0});
    else
        options->set("extend", VIPS_EXTEND_COPY);
    VImage out = image.affine({std::cos(a), -std::sin(a), std::sin(a), std::cos(a)}, options);
    if (alpha)
        out = out.unpremultiply().cast(VIPS_FORMAT_FLOAT);
    return scRGB(out);
}

// Resampled to exactly tw × th; alpha is resampled premultiplied.
VImage scaled(const VImage& in, int tw, int th)
{
    if (in.bands() < 4)
        return Filters::resized(in, tw, th);
    return scRGB(Filters::resized(in.premultiply(), tw, th).unpremultiply().cast(VIPS_FORMAT_FLOAT));
}

// The photo at tw × th with its correction. A photo reduced for the page is
// corrected after the reduction: the work is done on the pixels that are
// printed, and the filters' radii act at the same scale as on the previews.
// A reduction done here is held in memory and the source let go: the
// filters' neighbourhoods would otherwise compute it again, and the source is
// the largest thing alive.
VImage scaledAndCorrected(VImage in, int tw, int th,
                          const std::function<VImage(const VImage&)>& correct)
{
    if (in.width() == tw && in.height() == th)
        return correct(in);
    if (tw > in.width() || th > in.height())
        return scaled(correct(in), tw, th);
    const VImage held = CallingThread::held(scaled(in, tw, th));
    in = VImage();
    return correct(held);
}

// How a photo of W0 × H0 (as loaded, before any turn) lands in a print area
// of aw × ah pixels. Everything after `turns` is in the photo's own
// orientation: the area turned back, and the photo's rectangle in it.
struct Plan {
    int turns = 0;
    double degrees = 0;     // straightening
    double factor = 1;      // straightening crop
    bool reachesPast = false; // the crop reaches past the turned photo
    bool fill = true;
    int aw = 0, ah = 0;     // the area, in the photo's orientation
    QRectF photo;           // the scaled (and cropped) photo in that area
    QSize scaled;           // the whole photo at its page scale, in pixels
};

Plan plan(double W0, double H0, int aw, int ah, const Adjustments& a, const Preset& preset)
{
    Plan p;
    p.turns = PageLayout::turns(W0, H0, QSizeF(aw, ah), preset, a);
    p.degrees = PageLayout::straightenAngle(a.straighten);
    if (p.degrees != 0) {
        p.factor = PageLayout::straightenFactor(W0, H0, p.degrees);
        const double t = std::abs(p.degrees) * std::numbers::pi / 180;
        p.reachesPast = std::min((W0 * std::cos(t) - H0 * std::sin(t)) / W0,
                                 (H0 * std::cos(t) - W0 * std::sin(t)) / H0)
            < PageLayout::kMinStraightenCrop;
    }
    p.fill = !PageLayout::fitMode(a, preset);
    const QSizeF turned = p.turns % 2 ? QSizeF(H0, W0) : QSizeF(W0, H0);
    const PageLayout::Placement place = PageLayout::place(turned * p.factor, QSizeF(aw, ah), a, !p.fill);
    p.photo = unturned(place.photo, p.turns, aw, ah);
    p.aw = p.turns % 2 ? ah : aw;
    p.ah = p.turns % 2 ? aw : ah;
    if (p.degrees == 0) {
        int tw = std::max(1, rounded(p.photo.width())), th = std::max(1, rounded(p.photo.height()));
        if (p.fill) {
            // A photo that covers the area always covers it in whole pixels.
            tw = std::max(tw, p.aw);
            th = std::max(th, p.ah);
        }
        p.scaled = QSize(tw, th);
    } else {
        p.scaled = QSize(std::max(1, rounded(p.photo.width() / p.factor)),
                         std::max(1, rounded(p.photo.height() / p.factor)));
    }
    return p;
}

// The print area's picture in the photo's own (unturned) orientation, linear
// float and opaque: the photo scaled, corrected, straightened and placed as
// the plan says, over white.
VImage areaPicture(VImage source, const Plan& p, const std::function<VImage(const VImage&)>& correct)
{
    const int aw = p.aw, ah = p.ah;
    const bool alpha = source.bands() > 3;
    // Premultiplied pictures start transparent, the others white.
    const std::vector<double> clear = alpha ? std::vector<double>{0} : std::vector<double>{1};
    auto premultiplied = [&](const VImage& image) { return alpha ? image.premultiply() : image; };
    const int tw = p.scaled.width(), th = p.scaled.height();

    VImage area;
    if (p.degrees == 0) {
        const int left = tw >= aw ? std::clamp(rounded(p.photo.x()), aw - tw, 0)
                                  : std::clamp(rounded(p.photo.x()), 0, aw - tw);
        const int top = th >= ah ? std::clamp(rounded(p.photo.y()), ah - th, 0)
                                 : std::clamp(rounded(p.photo.y()), 0, ah - th);
        area = premultiplied(scaledAndCorrected(std::exchange(source, VImage()), tw, th, correct))
                   .embed(left, top, aw, ah,
                          VImage::option()
                              ->set("extend", VIPS_EXTEND_BACKGROUND)
                              ->set("background", clear));
    } else {
        // The whole photo at its page scale, turned about its centre onto the
        // centre of its rectangle, and cut to that rectangle.
        const QRectF cut = p.photo.intersected(QRectF(0, 0, aw, ah));
        const int l = std::clamp(rounded(cut.left()), 0, aw), t = std::clamp(rounded(cut.top()), 0, ah);
        const int r = std::clamp(rounded(cut.right()), 0, aw), b = std::clamp(rounded(cut.bottom()), 0, ah);
        if (r <= l || b <= t) {
            area = VImage::black(aw, ah, VImage::option()->set("bands", source.bands())) + clear;
        } else {
            const VImage small =
                premultiplied(scaledAndCorrected(std::exchange(source, VImage()), tw, th, correct));
            const double a = p.degrees * std::numbers::pi / 180;
            auto options = VImage::option()
                               ->set("interpolate", vips::VInterpolate::new_from_name("bicubic"))
                               ->set("oarea", std::vector<int>{l, t, r - l, b - t})
                               ->set("idx", -small.width() / 2.0)
                               ->set("idy", -small.height() / 2.0)
                               ->set("odx", p.photo.center().x())
                               ->set("ody", p.photo.center().y());
            if (p.reachesPast || alpha)
                options->set("extend", VIPS_EXTEND_BACKGROUND)->set("background", clear);
            else
                options->set("extend", VIPS_EXTEND_COPY);
            const VImage turned =
                small.affine({std::cos(a), -std::sin(a), std::sin(a), std::cos(a)}, options);
            area = turned.embed(l, t, aw, ah,
                                VImage::option()
                                    ->set("extend", VIPS_EXTEND_BACKGROUND)
                                    ->set("background", clear));
        }
    }
    if (alpha) {
        // Over white: premultiplied colour plus the white that shows through.
        const VImage colour = area.extract_band(0, VImage::option()->set("n", 3));
        const VImage through = 1.0 - area.extract_band(3) * (1.0 / 255);
        area = colour + through;
    }
    return scRGB(area.cast(VIPS_FORMAT_FLOAT));
}

} // namespace

int Renderer::turns(double imageW, double imageH, QSizeF area, const Preset& preset,
                    const Adjustments& a)
{
    return PageLayout::turns(imageW, imageH, area, preset, a);
}

QRectF Renderer::visibleRect(double imageW, double imageH, QSizeF area, const Adjustments& a, bool fit)
{
    return PageLayout::visibleRect(imageW, imageH, area, a, fit);
}

VImage Renderer::prepared(const QString& path, const PhotoItem& photo, const Preset& preset,
                          QSizeF areaSize, std::optional<double> maxSource) const
{
    const Adjustments& a = photo.adjustments;
    VImage image = corrected(load(path, maxSource), a, preset.sharpness);
    const int q = turns(image.width(), image.height(), areaSize, preset, a);
    if (q != 0)
        image = scRGB(image.rot(clockwise(q)));
    const double degrees = PageLayout::straightenAngle(a.straighten);
    if (degrees != 0)
        image = straightened(image, degrees);
    return image;
}

QImage Renderer::preparedPreview(const QString& path, const PhotoItem& photo, const Preset& preset,
                                 const PrintGeometry& geometry,
                                 const std::optional<ColorSpace>& outputSpace, double maxSource) const
{
    const QMarginsF in = PageLayout::insets(photo.adjustments, preset, geometry);
    const QSizeF area(geometry.pageW - in.left() - in.right(), geometry.pageH - in.top() - in.bottom());
    const VImage image = prepared(path, photo, preset, area, maxSource);
    const OutputTransform output(outputSpace);
    if (!output.usable())
        throw previewError();
    try {
        return toQImage(opaque(output.apply(image)), output.qColorSpace());
    } catch (const vips::VError&) {
        throw previewError();
    }
}

QImage Renderer::renderPage(const QString& path, const PhotoItem& photo, const Preset& preset,
                            const PrintGeometry& geometry, double dpi,
                            const std::optional<ColorSpace>& outputSpace,
                            std::optional<double> maxSource) const
{
    const OutputTransform output(outputSpace);
    const VImage page = pageRaster(path, photo, preset, geometry, dpi, output, maxSource);
    try {
        return toQImage(opaque(page), output.qColorSpace());
    } catch (const vips::VError&) {
        throw pageError();
    }
}

VImage Renderer::pageRaster(const QString& path, const PhotoItem& photo, const Preset& preset,
                            const PrintGeometry& geometry, double dpi, const OutputTransform& output,
                            std::optional<double> maxSource, int threads) const
{
    const auto [pw, ph] = geometry.pixels(dpi);
    if (pw < 1 || ph < 1 || double(pw) * double(ph) > kMaxPagePixels)
        throw AppError(QStringLiteral("Sayfa çözünürlüğü geçersiz."));
    const int Wp = int(pw), Hp = int(ph);

    // The print area in whole pixels (it may reach past the page for a bleed).
    const Adjustments& a = photo.adjustments;
    const double perMM = dpi / 25.4;
    const double limit = 4.0 * std::max(Wp, Hp);
    auto px = [&](double mm) {
        const double v = mm * perMM;
        return std::isfinite(v) ? rounded(std::clamp(v, -limit, limit)) : 0;
    };
    const QMarginsF in = PageLayout::insets(a, preset, geometry);
    const int x0 = px(in.left()), y0 = px(in.top());
    const int aw = Wp - px(in.right()) - x0, ah = Hp - px(in.bottom()) - y0;

    const std::array<double, 3> white = output.white();
    const std::vector<double> white8(white.begin(), white.end());
    auto correct = [&](const VImage& image) { return corrected(image, a, preset.sharpness); };

    // Without a source limit the photo is read whole and reduced to its page
    // size straight away; a limited (preview) source is already small.
    Plan p;
    VImage source;
    if (maxSource) {
        source = load(path, maxSource);
        p = plan(source.width(), source.height(), aw, ah, a, preset);
    } else {
        source = loadReduced(path, [&](QSize full) {
            p = plan(full.width(), full.height(), aw, ah, a, preset);
            return p.scaled;
        }, threads);
    }
    if (!output.usable())
        throw pageError();

    try {
        if (aw < 1 || ah < 1)
            return (VImage::black(Wp, Hp, VImage::option()->set("bands", 3)) + white8)
                .cast(VIPS_FORMAT_UCHAR);
        VImage area = output.apply(areaPicture(std::exchange(source, VImage()), p, correct));
        // A quarter turn reads its input across the grain: from memory, not
        // from the filters, which would compute overlapping tiles again.
        if (p.turns != 0)
            area = CallingThread::held(area).rot(clockwise(p.turns));
        return area.embed(x0, y0, Wp, Hp,
                          VImage::option()
                              ->set("extend", VIPS_EXTEND_BACKGROUND)
                              ->set("background", white8));
    } catch (const vips::VError&) {
        throw pageError();
    }
}

ThumbnailCache& Renderer::thumbCache() const
{
    static ThumbnailCache cache;
    return cache;
}

std::optional<QImage> Renderer::thumbnail(const QString& path, int max) const
{
    const QString key = ThumbnailCache::key(path, max);
    if (std::optional<QImage> hit = thumbCache().find(key))
        return hit;
    if (max < 1)
        return std::nullopt;
    try {
        // Reduced while decoding where the format allows, orientation applied.
        VImage thumb = VImage::thumbnail_source(
            vips::VSource::new_from_file(QFile::encodeName(path).constData()), max,
            VImage::option()
                ->set("height", max)
                ->set("size", VIPS_SIZE_DOWN)
                ->set("fail_on", VIPS_FAIL_ON_ERROR))
                           .copy_memory();
        // In sRGB for the screen: through the file's own profile when it has
        // a usable one, else its samples are taken as sRGB.
        if (thumb.get_typeof(VIPS_META_ICC_NAME) != 0) {
            try {
                thumb = thumb.icc_transform("srgb", VImage::option()->set("embedded", true)).copy_memory();
            } catch (const vips::VError&) {
                // keep the samples as they are
            }
        }
        thumb = thumb.colourspace(VIPS_INTERPRETATION_sRGB);
        if (thumb.bands() > 4)
            thumb = thumb.extract_band(0, VImage::option()->set("n", 4));
        thumb = opaque(thumb.cast(VIPS_FORMAT_UCHAR));
        const QImage image = toQImage(thumb, QColorSpace(QColorSpace::SRgb));
        thumbCache().insert(key, image);
        return image;
    } catch (const vips::VError&) {
        return std::nullopt;
    }
}
