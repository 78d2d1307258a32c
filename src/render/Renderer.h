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

#include <QSize>
#include <QString>

#include <optional>

class Renderer {
public:
    // Larger photos are refused before they are decoded.
    static constexpr double kMaxSourcePixels = 400'000'000.0;
    // vips worker threads per image: several photos rendered side by side
    // use the processor better than one photo with many threads.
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

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

private:
    Renderer();
};
