#pragma once

// The image renderer: reads photo files and corrects them. Images are lazy
// vips descriptions in linear-light scRGB float (three colour bands, plus an
// alpha band on vips's 0–255 scale when the file has one); pixels are computed
// only when a raster is asked for. One shared instance; every operation may
// be called from several threads at once.

#include <vips/vips8>

#include "model/Adjustments.h"
#include "model/CorrectionMode.h"
#include "render/ColorSpace.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

struct Order;
struct PhotoItem;
struct Preset;
struct PrintGeometry;
class OutputTransform;
class Storage;
class SourceCache;
class ThumbnailCache;

class Renderer {
public:
    // Larger photos are refused before they are decoded.
    static constexpr double kMaxSourcePixels = 400'000'000.0;
    // vips worker threads per image: several photos rendered side by side
    // use the processor better than one photo with many threads. A print run
    // computes each of its photos on the thread that renders it.
    static constexpr int kThreadsPerImage = 2;

    // The renderer, made on first use (starting vips once).
    static Renderer& shared();

    // Displayed pixel size of an image file, from its header alone: EXIF
    // orientations 5 to 8 swap width and height. Nothing when the file is no
    // readable image.
    static std::optional<QSize> imageSize(const QString& path);

    // The photo with its orientation applied. With `maxPixels` below the
    // photo's long side, a copy whose long side is at most `maxPixels`,
    // reduced while decoding. The decoded source is held in memory (or a
    // temporary file for very large photos), so a damaged file fails here.
    // Throws AppError: "<file> okunamadı veya desteklenmeyen biçim.",
    // "<file> çok büyük (400 MP üstü)." or "<file> açılamadı.".
    vips::VImage load(const QString& path, std::optional<double> maxPixels = std::nullopt) const;

    // The photo's colour correction: noise reduction, automatic scene
    // correction, colour balance, density, colour controls, sepia, skin
    // smoothing and sharpening, in that order, each only when it applies.
    // Returns `image` itself when none applies. Never fails.
    vips::VImage corrected(const vips::VImage& image, const Adjustments& adjustments,
                           double presetSharpness) const;

    // The automatic scene correction of one mode at full strength; `level`
    // is clamped to −5…5.
    vips::VImage sceneCorrected(const vips::VImage& image, CorrectionMode mode, qint64 level) const;

    // The image with detected faces softened; unchanged without faces or
    // with `amount` not above 0.
    vips::VImage skinSmoothed(const vips::VImage& image, double amount) const;

    // The output colour space when a caller names none.
    const ColorSpace& sRGB() const;

    // --- Page composition, thumbnails and print output ---------------------
    // Rasters are 8-bit RGBA QImages in the requested output colour space
    // (sRGB when none is given), which they carry as their QColorSpace.

    // Clockwise quarter turns (0–3) of an imageW × imageH photo on `area`:
    // its rotation plus an automatic turn when orientations differ.
    static int turns(double imageW, double imageH, QSizeF area, const Preset& preset,
                     const Adjustments& a);
    // The part of the photo that fill mode shows, in fractions of its width
    // and height from its top-left corner.
    static QRectF visibleRect(double imageW, double imageH, QSizeF area, const Adjustments& a,
                              bool fit);

    // The photo loaded (reduced to `maxSource` when given), corrected, turned
    // and straightened, with its origin at (0, 0). `areaSize` only decides the
    // automatic turn. Throws the errors of `load`.
    vips::VImage prepared(const QString& path, const PhotoItem& photo, const Preset& preset,
                          QSizeF areaSize, std::optional<double> maxSource = std::nullopt) const;
    // The photo at full resolution reduced to sizeFor(its displayed size)
    // before it is turned into linear light, as the print path needs it: the
    // reduction works on the decoded samples, like the previews' reduced
    // loads. When sizeFor asks for no reduction, exactly `load(path)`. With
    // `threads` above zero, the photo and every image made from it are
    // computed on at most that many vips threads. Throws the errors of `load`.
    vips::VImage loadReduced(const QString& path, const std::function<QSize(QSize)>& sizeFor,
                             int threads = 0) const;
    // The prepared photo alone as a raster. Throws AppError("Önizleme
    // oluşturulamadı.") and the errors of `load`.
    QImage preparedPreview(const QString& path, const PhotoItem& photo, const Preset& preset,
                           const PrintGeometry& geometry, const std::optional<ColorSpace>& outputSpace,
                           double maxSource) const;
    // The whole page at `dpi`: the photo filled or fitted into the print area
    // over white. Throws AppError("Sayfa çözünürlüğü geçersiz.") before
    // reading the photo, AppError("Baskı sayfası oluşturulamadı.") and the
    // errors of `load`.
    QImage renderPage(const QString& path, const PhotoItem& photo, const Preset& preset,
                      const PrintGeometry& geometry, double dpi,
                      const std::optional<ColorSpace>& outputSpace = std::nullopt,
                      std::optional<double> maxSource = std::nullopt) const;

    // A picture of the file whose long side is at most `max`, orientation
    // applied, cached by path and size; nothing when the file cannot be read.
    std::optional<QImage> thumbnail(const QString& path, int max = 320) const;
    ThumbnailCache& thumbCache() const;
    // The decoded sources of reduced loads up to SourceCache::kMaxSide.
    SourceCache& sourceCache() const;

    // Writes the order as a print PDF at `to`, one page per copy at printDPI,
    // and returns the page count. `isCancelled` is asked before each photo
    // with copies and after the last page. On any failure the target is left
    // as it was and no temporary file remains. Throws AppError.
    qint64 writePDF(const Order& order, const Storage& storage, const QString& to,
                    const std::optional<ColorSpace>& outputSpace = std::nullopt,
                    const std::function<bool()>& isCancelled = {}) const;
    // Writes a raster as a JPEG (quality 95) with `dpi` stored as its
    // resolution. Throws AppError("JPEG yazılamadı.").
    void writeJPEG(const QImage& raster, const QString& to, double dpi) const;

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

private:
    Renderer();
    // The page of renderPage in 8-bit RGB, computed as it is read; `threads`
    // as for loadReduced.
    vips::VImage pageRaster(const QString& path, const PhotoItem& photo, const Preset& preset,
                            const PrintGeometry& geometry, double dpi, const OutputTransform& output,
                            std::optional<double> maxSource, int threads = 0) const;
};
