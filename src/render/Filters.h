#pragma once

// The named colour and detail filters of the correction pipeline, on lazy vips
// images in linear-light scRGB float: three colour bands, optionally followed
// by an alpha band on vips's 0–255 scale. Every filter keeps the image's size
// and passes alpha through unless it blends two images. Nothing is computed
// until a raster is asked for.

#include <vips/vips8>

#include <array>

namespace Filters {

// A four-component vector of a colour matrix row: weights of R, G, B and A.
using Vec4 = std::array<double, 4>;

// Noise reduction: small luminance changes (below `noiseLevel`) are smoothed,
// larger ones are edges and are sharpened by `sharpness`.
vips::VImage noiseReduction(const vips::VImage& in, double noiseLevel, double sharpness);

// Cross-fade of two images of the same size: `from` at time 0, `to` at 1.
vips::VImage dissolve(const vips::VImage& from, const vips::VImage& to, double time);

// Colour matrix: each output colour channel is its row dotted with (R, G, B, A)
// plus its bias; A is taken as 0…1 (1 without an alpha band). Alpha is kept.
vips::VImage colorMatrix(const vips::VImage& in, const Vec4& r, const Vec4& g, const Vec4& b,
                         const Vec4& bias = {0, 0, 0, 0});

// Exposure change in stops.
vips::VImage exposure(const vips::VImage& in, double ev);

// Saturation, contrast and brightness (neutral values 1, 1 and 0).
vips::VImage colorControls(const vips::VImage& in, double brightness, double contrast,
                           double saturation);

// Sepia toning mixed in by `intensity` (0 none, 1 full).
vips::VImage sepiaTone(const vips::VImage& in, double intensity);

// A colour map x → M·x + offset on the three colour bands. Colour matrix
// (without alpha weights), exposure, colour controls and sepia are such maps;
// consecutive ones compose into one, applied in a single pass.
struct ColourMap {
    std::array<std::array<double, 3>, 3> matrix{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    std::array<double, 3> offset{0, 0, 0};

    // This map followed by `next`.
    ColourMap then(const ColourMap& next) const;

    static ColourMap gains(double r, double g, double b);
    static ColourMap exposure(double ev);
    static ColourMap colorControls(double brightness, double contrast, double saturation);
    static ColourMap sepiaTone(double intensity);
};

// The map applied to the colour bands; alpha is kept.
vips::VImage mapped(const vips::VImage& in, const ColourMap& map);

// Sharpening of the luminance only; chroma is left as it is.
vips::VImage sharpenLuminance(const vips::VImage& in, double sharpness, double radius = 1.69);

// Saturation boost that favours the less saturated colours.
vips::VImage vibrance(const vips::VImage& in, double amount);

// A white point as colour temperature in kelvin and tint (positive towards
// magenta, negative towards green).
struct WhitePoint {
    double temperature = 6500;
    double tint = 0;
};

// Re-renders the image so that the white of `neutral` becomes the white of
// `targetNeutral` (a lower target temperature warms the picture).
vips::VImage temperatureAndTint(const vips::VImage& in, WhitePoint neutral, WhitePoint targetNeutral);

// Shadow lift (0 none … 1 strong) and highlight compression (1 none … 0 strong).
vips::VImage highlightShadow(const vips::VImage& in, double shadowAmount, double highlightAmount = 1);

// Per channel the lighter of the image and its background.
vips::VImage lightenBlend(const vips::VImage& in, const vips::VImage& background);

// Vintage film look with warm colours, lifted blacks and softened highlights.
vips::VImage photoEffectTransfer(const vips::VImage& in);

// One-band gradient of the given size: `color0` inside `radius0` of the centre,
// `color1` beyond `radius1`, a linear ramp between. The centre is in pixel
// units from the top-left corner.
vips::VImage radialGradient(int width, int height, double centerX, double centerY, double radius0,
                            double radius1, double color0 = 1, double color1 = 0);

// Gaussian blur (radius = standard deviation in pixels) with the edge pixels
// repeated outwards, so the borders do not darken.
vips::VImage gaussianBlurClamped(const vips::VImage& in, double radius);

// `in` where the mask is 1, `background` where it is 0, mixed in between. The
// mask has one band, or its second (green) band is used.
vips::VImage blendWithMask(const vips::VImage& in, const vips::VImage& background,
                           const vips::VImage& mask);

// A copy at most `maxSide` pixels on its long side, reduced with a box shrink
// and a final resample; the image itself when it is small enough already.
vips::VImage downscaled(const vips::VImage& in, int maxSide);

// Resampled to exactly width × height (reductions or enlargements): a box
// shrink by a whole factor first, then a Lanczos resample. Returns `in`
// itself when it has that size already.
vips::VImage resized(const vips::VImage& in, int width, int height);

// The whole factor of the box shrink that `resized` does first for a
// reduction by `factor` (1 when none).
int boxFactor(double factor);

} // namespace Filters
