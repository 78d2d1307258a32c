#include "render/Filters.h"

#include "render/LineOp.h"

#include <algorithm>
#include <cmath>
#include <vector>

using vips::VImage;

namespace {

// Rec. 709 / sRGB luminance weights of linear light.
constexpr double kLumaR = 0.2126;
constexpr double kLumaG = 0.7152;
constexpr double kLumaB = 0.0722;

VImage colourBands(const VImage& in)
{
    return in.bands() > 3 ? in.extract_band(0, VImage::option()->set("n", 3)) : in;
}

// The colour result joined with the input's alpha, as float scRGB.
VImage finish(const VImage& rgb, const VImage& like)
{
    VImage out = rgb.format() == VIPS_FORMAT_FLOAT ? rgb : rgb.cast(VIPS_FORMAT_FLOAT);
    if (like.bands() > 3)
        out = out.bandjoin(like.extract_band(3, VImage::option()->set("n", like.bands() - 3))
                               .cast(VIPS_FORMAT_FLOAT));
    return out.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
}

VImage asFloat(const VImage& in)
{
    VImage out = in.format() == VIPS_FORMAT_FLOAT ? in : in.cast(VIPS_FORMAT_FLOAT);
    return out.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
}

float lumaOf(const float* rgb)
{
    return float(kLumaR * rgb[0] + kLumaG * rgb[1] + kLumaB * rgb[2]);
}

VImage luma(const VImage& rgb)
{
    return LineOp::make({rgb}, 1, [](const float* const* in, void* line, int width) {
        auto* out = static_cast<float*>(line);
        for (int x = 0; x < width; ++x)
            out[x] = lumaOf(in[0] + 3 * x);
    });
}

VImage maxOf(const VImage& a, const VImage& b) { return (a > b).ifthenelse(a, b); }
VImage minOf(const VImage& a, const VImage& b) { return (a < b).ifthenelse(a, b); }
VImage atLeast(const VImage& x, double lo) { return (x < lo).ifthenelse(lo, x); }
VImage atMost(const VImage& x, double hi) { return (x > hi).ifthenelse(hi, x); }
VImage clamped(const VImage& x, double lo, double hi) { return atMost(atLeast(x, lo), hi); }

VImage matrix3(const double m[3][3])
{
    return VImage::new_matrixv(3, 3, m[0][0], m[0][1], m[0][2], m[1][0], m[1][1], m[1][2], m[2][0],
                               m[2][1], m[2][2]);
}

// --- white points for the temperature filter -------------------------------

struct Xy {
    double x, y;
};

// Planckian locus chromaticity (Kim et al. cubic approximation), 1667–25000 K.
Xy planckian(double kelvin)
{
    const double t = std::clamp(kelvin, 1667.0, 25000.0);
    const double t2 = t * t, t3 = t2 * t;
    const double x = t <= 4000 ? -0.2661239e9 / t3 - 0.2343589e6 / t2 + 0.8776956e3 / t + 0.179910
                               : -3.0258469e9 / t3 + 2.1070379e6 / t2 + 0.2226347e3 / t + 0.240390;
    const double x2 = x * x, x3 = x2 * x;
    double y;
    if (t <= 2222)
        y = -1.1063814 * x3 - 1.34811020 * x2 + 2.18555832 * x - 0.20219683;
    else if (t <= 4000)
        y = -0.9549476 * x3 - 1.37418593 * x2 + 2.09137015 * x - 0.16748867;
    else
        y = 3.0817580 * x3 - 5.87338670 * x2 + 3.75112997 * x - 0.37001483;
    return {x, y};
}

// The white of a temperature, moved off the locus by the tint: one tint unit
// is 1/3000 of distance in the CIE 1960 uv plane, positive towards magenta.
Xy whiteOf(Filters::WhitePoint w)
{
    const Xy p = planckian(w.temperature);
    if (w.tint == 0 || !std::isfinite(w.tint))
        return p;
    auto uv = [](Xy c) {
        const double d = -2 * c.x + 12 * c.y + 3;
        return std::array<double, 2>{4 * c.x / d, 6 * c.y / d};
    };
    const auto a = uv(p);
    const auto b = uv(planckian(w.temperature + 10));
    double nu = -(b[1] - a[1]), nv = b[0] - a[0]; // normal pointing above the locus (green)
    const double len = std::hypot(nu, nv);
    if (len == 0)
        return p;
    const double duv = -w.tint / 3000.0;
    const double u = a[0] + duv * nu / len, v = a[1] + duv * nv / len;
    const double d = 2 * u - 8 * v + 4;
    return {3 * u / d, 2 * v / d};
}

using Mat3 = std::array<std::array<double, 3>, 3>;

Mat3 mul(const Mat3& a, const Mat3& b)
{
    Mat3 r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r[i][j] += a[i][k] * b[k][j];
    return r;
}

Mat3 inverse(const Mat3& m)
{
    const double det = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1])
        - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0])
        + m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    Mat3 r;
    r[0][0] = (m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det;
    r[0][1] = (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det;
    r[0][2] = (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det;
    r[1][0] = (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det;
    r[1][1] = (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det;
    r[1][2] = (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det;
    r[2][0] = (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det;
    r[2][1] = (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det;
    r[2][2] = (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det;
    return r;
}

std::array<double, 3> apply(const Mat3& m, const std::array<double, 3>& v)
{
    return {m[0][0] * v[0] + m[0][1] * v[1] + m[0][2] * v[2],
            m[1][0] * v[0] + m[1][1] * v[1] + m[1][2] * v[2],
            m[2][0] * v[0] + m[2][1] * v[1] + m[2][2] * v[2]};
}

constexpr Mat3 kRgbToXyz{{{0.4124564, 0.3575761, 0.1804375},
                          {0.2126729, 0.7151522, 0.0721750},
                          {0.0193339, 0.1191920, 0.9503041}}};
constexpr Mat3 kBradford{{{0.8951, 0.2664, -0.1614}, {-0.7502, 1.7135, 0.0367}, {0.0389, -0.0685, 1.0296}}};

} // namespace

namespace Filters {

// The box average is cheap, while a Lanczos kernel as wide as
// the whole reduction costs several times more on a full-size photo (and a
// very wide one can stall). At least 1.3 is left for the Lanczos kernel.
int boxFactor(double f)
{
    if (f >= 4)
        return int(f / 2);
    return f >= 2.6 ? 2 : 1;
}

// out = blur + (x − blur)·w·(1 + sharpness), w = min((|Y(x) − Y(blur)| / noiseLevel)², 1)
VImage noiseReduction(const VImage& in, double noiseLevel, double sharpness)
{
    const VImage rgb = asFloat(colourBands(in));
    const VImage blur = colourBands(gaussianBlurClamped(rgb, 1.0));
    const VImage detail = rgb - blur;
    VImage weight = luma(detail).abs();
    if (noiseLevel > 0) {
        weight = weight * (1.0 / noiseLevel);
        weight = atMost(weight * weight, 1.0);
    } else {
        weight = weight * 0.0 + 1.0;
    }
    return finish(blur + detail * weight * (1.0 + sharpness), in);
}

// out = from·(1 − t) + to·t, every band
VImage dissolve(const VImage& from, const VImage& to, double time)
{
    return asFloat(from * (1.0 - time) + to * time);
}

// out_c = row_c · (R, G, B, A/255) + bias_c
VImage colorMatrix(const VImage& in, const Vec4& r, const Vec4& g, const Vec4& b, const Vec4& bias)
{
    const VImage rgb = asFloat(colourBands(in));
    const double m[3][3] = {{r[0], r[1], r[2]}, {g[0], g[1], g[2]}, {b[0], b[1], b[2]}};
    VImage out = rgb.recomb(matrix3(m));
    const bool hasAlpha = in.bands() > 3;
    const std::vector<double> alphaWeights{r[3], g[3], b[3]};
    if (hasAlpha && (r[3] != 0 || g[3] != 0 || b[3] != 0))
        out = out + in.extract_band(3).cast(VIPS_FORMAT_FLOAT) * (1.0 / 255.0) * alphaWeights;
    std::vector<double> offset{bias[0], bias[1], bias[2]};
    if (!hasAlpha)
        for (int i = 0; i < 3; ++i)
            offset[i] += alphaWeights[i];
    out = out.linear(std::vector<double>{1, 1, 1}, offset);
    return finish(out, in);
}

// out = x · 2^ev
VImage exposure(const VImage& in, double ev)
{
    return mapped(in, ColourMap::exposure(ev));
}

// out = (Y + (x − Y)·saturation − ½)·contrast + ½ + brightness
VImage colorControls(const VImage& in, double brightness, double contrast, double saturation)
{
    return mapped(in, ColourMap::colorControls(brightness, contrast, saturation));
}

// out = x + intensity·(S·x − x), S the classic sepia matrix (grey v → 1.35v, 1.20v, 0.94v)
VImage sepiaTone(const VImage& in, double intensity)
{
    return mapped(in, ColourMap::sepiaTone(intensity));
}

ColourMap ColourMap::then(const ColourMap& next) const
{
    ColourMap out;
    for (int i = 0; i < 3; ++i) {
        out.offset[i] = next.offset[i];
        for (int j = 0; j < 3; ++j) {
            out.matrix[i][j] = 0;
            for (int k = 0; k < 3; ++k)
                out.matrix[i][j] += next.matrix[i][k] * matrix[k][j];
            out.offset[i] += next.matrix[i][j] * offset[j];
        }
    }
    return out;
}

ColourMap ColourMap::gains(double r, double g, double b)
{
    ColourMap out;
    out.matrix = {{{r, 0, 0}, {0, g, 0}, {0, 0, b}}};
    return out;
}

ColourMap ColourMap::exposure(double ev)
{
    const double f = std::exp2(ev);
    return gains(f, f, f);
}

// contrast·(saturation·x + (1 − saturation)·Y) + ½ − ½·contrast + brightness
ColourMap ColourMap::colorControls(double brightness, double contrast, double saturation)
{
    const double luma[3] = {kLumaR, kLumaG, kLumaB};
    ColourMap out;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            out.matrix[i][j] = contrast * ((1 - saturation) * luma[j] + (i == j ? saturation : 0.0));
        out.offset[i] = 0.5 - 0.5 * contrast + brightness;
    }
    return out;
}

ColourMap ColourMap::sepiaTone(double intensity)
{
    const double s[3][3] = {{0.393, 0.769, 0.189}, {0.349, 0.686, 0.168}, {0.272, 0.534, 0.131}};
    ColourMap out;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            out.matrix[i][j] = intensity * s[i][j] + (1 - intensity) * (i == j ? 1.0 : 0.0);
    return out;
}

VImage mapped(const VImage& in, const ColourMap& map)
{
    const auto& m = map.matrix;
    const auto& o = map.offset;
    const VImage rgb = asFloat(colourBands(in));
    // Gains and offsets alone (the usual colour steps, contrast, brightness)
    // are one per-band multiply-add, several times cheaper than the matrix.
    if (m[0][1] == 0 && m[0][2] == 0 && m[1][0] == 0 && m[1][2] == 0 && m[2][0] == 0 && m[2][1] == 0)
        return finish(rgb.linear(std::vector<double>{m[0][0], m[1][1], m[2][2]},
                                 std::vector<double>{o[0], o[1], o[2]}),
                      in);
    const double mm[3][3] = {{m[0][0], m[0][1], m[0][2]}, {m[1][0], m[1][1], m[1][2]}, {m[2][0], m[2][1], m[2][2]}};
    VImage out = rgb.recomb(matrix3(mm));
    if (o[0] != 0 || o[1] != 0 || o[2] != 0)
        out = out.linear(std::vector<double>{1, 1, 1}, std::vector<double>{o[0], o[1], o[2]});
    return finish(out, in);
}

// out = x + sharpness·(Y − gauss_radius(Y)), the same amount on every channel
VImage sharpenLuminance(const VImage& in, double sharpness, double radius)
{
    const VImage rgb = asFloat(colourBands(in));
    // The blur goes first: it reads the colour over the tile and its margin,
    // so the colour read after it is found already computed.
    const VImage blurred = gaussianBlurClamped(luma(rgb), radius);
    return finish(LineOp::make({blurred, rgb}, 3,
                               [sharpness](const float* const* in, void* line, int width) {
                                   auto* out = static_cast<float*>(line);
                                   const float* blur = in[0];
                                   const float* p = in[1];
                                   for (int x = 0; x < width; ++x, p += 3, out += 3) {
                                       const float d = float(sharpness * (lumaOf(p) - blur[x]));
                                       out[0] = p[0] + d;
                                       out[1] = p[1] + d;
                                       out[2] = p[2] + d;
                                   }
                               }),
                  in);
}

// out = Y + (x − Y)·(1 + amount·(1 − s)), s = (max − min)/max of the pixel
VImage vibrance(const VImage& in, double amount)
{
    const VImage rgb = asFloat(colourBands(in));
    const VImage y = luma(rgb);
    const VImage hi = maxOf(maxOf(rgb[0], rgb[1]), rgb[2]);
    const VImage lo = minOf(minOf(rgb[0], rgb[1]), rgb[2]);
    const VImage s = clamped((hi - lo) / atLeast(hi, 1e-6), 0.0, 1.0);
    const VImage factor = (1.0 - s) * amount + 1.0;
    return finish(y + (rgb - y) * factor, in);
}

// out = M·x, M = RGB←XYZ · Bradford⁻¹ · diag(LMS(target) / LMS(neutral)) · Bradford · XYZ←RGB
VImage temperatureAndTint(const VImage& in, WhitePoint neutral, WhitePoint targetNeutral)
{
    auto lms = [](WhitePoint w) {
        const Xy c = whiteOf(w);
        return apply(kBradford, {c.x / c.y, 1.0, (1 - c.x - c.y) / c.y});
    };
    const auto from = lms(neutral);
    const auto to = lms(targetNeutral);
    Mat3 gain{};
    for (int i = 0; i < 3; ++i)
        gain[i][i] = to[i] / from[i];
    const Mat3 m = mul(mul(mul(mul(inverse(kRgbToXyz), inverse(kBradford)), gain), kBradford), kRgbToXyz);
    const double mm[3][3] = {{m[0][0], m[0][1], m[0][2]}, {m[1][0], m[1][1], m[1][2]}, {m[2][0], m[2][1], m[2][2]}};
    return finish(asFloat(colourBands(in)).recomb(matrix3(mm)), in);
}

// p = Y^(1/2.2); p₁ = p + 1.5·shadow·p·(1 − p)²; p₂ = p₁ − 1.5·(1 − highlight)·p₁²·(1 − p₁); out = x·(p₂/p)^2.2
VImage highlightShadow(const VImage& in, double shadowAmount, double highlightAmount)
{
    const VImage rgb = asFloat(colourBands(in));
    const VImage y = luma(rgb);
    const VImage p = atLeast(y, 0.0).pow(1 / 2.2);
    const VImage pc = atMost(p, 1.0);
    const VImage p1 = p + pc * (1.0 - pc) * (1.0 - pc) * (1.5 * shadowAmount);
    const VImage p1c = clamped(p1, 0.0, 1.0);
    const VImage p2 = p1 - p1c * p1c * (1.0 - p1c) * (1.5 * (1 - highlightAmount));
    const VImage gain = (p > 1e-6).ifthenelse((atLeast(p2, 0.0) / atLeast(p, 1e-6)).pow(2.2), y * 0.0 + 1.0);
    return finish(rgb * gain, in);
}

// out = max(x, background), every band
VImage lightenBlend(const VImage& in, const VImage& background)
{
    return asFloat(maxOf(asFloat(in), asFloat(background)));
}

// q = x^(1/2.2); q′ = (0.04 + 0.94·q_r^0.92, 0.03 + 0.93·q_g^0.97, 0.02 + 0.86·q_b^1.05); out = q′^2.2
VImage photoEffectTransfer(const VImage& in)
{
    const VImage q = atLeast(asFloat(colourBands(in)), 0.0).pow(1 / 2.2);
    const VImage curved = q.pow(std::vector<double>{0.92, 0.97, 1.05})
                              .linear(std::vector<double>{0.94, 0.93, 0.86},
                                      std::vector<double>{0.04, 0.03, 0.02});
    return finish(curved.pow(2.2), in);
}

// out = color0 + (color1 − color0)·clamp((d − radius0)/(radius1 − radius0), 0, 1), d = distance of the pixel centre
VImage radialGradient(int width, int height, double centerX, double centerY, double radius0,
                      double radius1, double color0, double color1)
{
    const VImage xy = VImage::xyz(width, height).cast(VIPS_FORMAT_FLOAT);
    const VImage dx = xy[0] + (0.5 - centerX);
    const VImage dy = xy[1] + (0.5 - centerY);
    const VImage d = (dx * dx + dy * dy).pow(0.5);
    VImage t;
    if (radius1 > radius0)
        t = clamped((d - radius0) * (1.0 / (radius1 - radius0)), 0.0, 1.0);
    else
        t = (d > radius0).ifthenelse(d * 0.0 + 1.0, d * 0.0);
    return (t * (color1 - color0) + color0).cast(VIPS_FORMAT_FLOAT);
}

// out = G_radius * x over the image with its border pixels repeated outwards, cropped back
VImage gaussianBlurClamped(const VImage& in, double radius)
{
    if (!(radius > 0.05))
        return in;
    const VImage source = in.format() == VIPS_FORMAT_FLOAT ? in : in.cast(VIPS_FORMAT_FLOAT);
    // The kernel reaches about 2.15 sigma at the amplitude cut-off below.
    const int margin = int(std::ceil(radius * 2.2)) + 2;
    const VImage padded = source.embed(margin, margin, in.width() + 2 * margin,
                                       in.height() + 2 * margin,
                                       VImage::option()->set("extend", VIPS_EXTEND_COPY));
    const VImage blurred = padded.gaussblur(radius, VImage::option()
                                                        ->set("precision", VIPS_PRECISION_FLOAT)
                                                        ->set("min_ampl", 0.1));
    return blurred.crop(margin, margin, in.width(), in.height())
        .copy(VImage::option()->set("interpretation", in.interpretation()));
}

// out = background + (in − background)·mask, every band
VImage blendWithMask(const VImage& in, const VImage& background, const VImage& mask)
{
    VImage m = mask.bands() >= 2 ? mask[1] : mask;
    m = m.format() == VIPS_FORMAT_FLOAT ? m : m.cast(VIPS_FORMAT_FLOAT);
    const VImage bg = asFloat(background);
    return asFloat(bg + (asFloat(in) - bg) * m);
}

VImage downscaled(const VImage& in, int maxSide)
{
    const int longSide = std::max(in.width(), in.height());
    if (maxSide < 1 || longSide <= maxSide)
        return in;
    // A box shrink by the whole factor first: a direct resample of a large
    // reduction can stall, and the box average is all statistics need.
    const int factor = longSide / maxSide;
    VImage out = factor > 1 ? in.shrink(factor, factor) : in;
    const int side = std::max(out.width(), out.height());
    if (side > maxSide)
        out = out.resize(double(maxSide) / side);
    return out;
}

VImage resized(const VImage& in, int width, int height)
{
    if (in.width() == width && in.height() == height)
        return in;
    VImage out = in;
    const int bx = boxFactor(double(in.width()) / width);
    const int by = boxFactor(double(in.height()) / height);
    if (bx > 1 || by > 1)
        out = out.shrink(bx, by);
    if (out.width() != width || out.height() != height)
        out = out.resize(double(width) / out.width(),
                         VImage::option()->set("vscale", double(height) / out.height()));
    if (out.width() != width || out.height() != height)
        out = out.embed(0, 0, width, height, VImage::option()->set("extend", VIPS_EXTEND_COPY));
    return out;
}

} // namespace Filters
