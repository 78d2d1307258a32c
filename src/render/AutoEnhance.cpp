#include "render/AutoEnhance.h"

#include "render/CallingThread.h"
#include "render/Filters.h"

#include <algorithm>
#include <array>
#include <cmath>

using vips::VImage;

namespace {

constexpr int kStatsSide = 256;
constexpr double kGamma = 2.2; // perceptual encoding the statistics are judged in

struct Stats {
    double low = 0;        // 0.5th percentile of perceptual luminance
    double high = 1;       // 99.5th percentile
    double mean = 0.5;     // mean perceptual luminance
    double meanChroma = 0; // mean of max − min of the perceptual channels
    std::array<double, 1001> cumulative{}; // share of pixels at or below p = i / 1000
};

// 0…1; not-a-number counts as black.
double perceptual(double linear)
{
    if (!(linear > 0))
        return 0;
    return linear >= 1 ? 1 : std::pow(linear, 1 / kGamma);
}

// out = (max(x^(1/2.2) − black, 0) / (white − black))^(2.2·gamma), per colour channel
VImage toneCurve(const VImage& im, double black, double white, double gamma)
{
    const VImage rgb = im.bands() > 3 ? im.extract_band(0, VImage::option()->set("n", 3)) : im;
    VImage q = (rgb < 0.0).ifthenelse(0.0, rgb).pow(1 / kGamma);
    q = (q - black) * (1 / (white - black));
    VImage out = (q < 0.0).ifthenelse(0.0, q).pow(kGamma * gamma).cast(VIPS_FORMAT_FLOAT);
    if (im.bands() > 3)
        out = out.bandjoin(im.extract_band(3, VImage::option()->set("n", im.bands() - 3)));
    return out.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB));
}

Stats measure(const VImage& image)
{
    VImage small = Filters::downscaled(image, kStatsSide);
    if (small.bands() > 3)
        small = small.extract_band(0, VImage::option()->set("n", 3));
    small = small.cast(VIPS_FORMAT_FLOAT);
    small = CallingThread::held(small);
    const auto* data = static_cast<const float*>(vips_image_get_data(small.get_image()));
    const size_t pixels = size_t(small.width()) * size_t(small.height());
    Stats s;
    if (pixels == 0 || !data)
        return s;
    std::array<size_t, 1001> hist{};
    double chroma = 0, sum = 0;
    for (size_t i = 0; i < pixels; ++i) {
        const float* px = data + 3 * i;
        const double y = 0.2126 * px[0] + 0.7152 * px[1] + 0.0722 * px[2];
        const double p = perceptual(y);
        hist[size_t(std::lround(p * 1000))]++;
        sum += p;
        const double a = perceptual(px[0]), b = perceptual(px[1]), c = perceptual(px[2]);
        chroma += std::max({a, b, c}) - std::min({a, b, c});
    }
    size_t running = 0;
    bool lowSet = false, highSet = false;
    for (size_t i = 0; i < hist.size(); ++i) {
        running += hist[i];
        const double share = double(running) / pixels;
        s.cumulative[i] = share;
        if (!lowSet && share >= 0.005) { s.low = i / 1000.0; lowSet = true; }
        if (!highSet && share >= 0.995) { s.high = i / 1000.0; highSet = true; }
    }
    s.meanChroma = chroma / pixels;
    s.mean = sum / pixels;
    return s;
}

} // namespace

namespace AutoEnhance {

std::vector<Correction> filters(const VImage& image)
{
    const Stats s = measure(image);
    std::vector<Correction> out;

    // Dull colour (but not a grey picture): a vibrance boost towards a
    // natural mean chroma.
    if (s.meanChroma > 0.015 && s.meanChroma < 0.10) {
        const double amount = std::clamp((0.14 - s.meanChroma) * 6, 0.0, 0.6);
        out.push_back({QStringLiteral("vibrance"),
                       [amount](const VImage& im) { return Filters::vibrance(im, amount); }});
    }

    // Levels: a flat picture is stretched towards full range (most of the
    // way, never past a quarter of it); a midtone curve then brings a dark
    // or washed-out mean towards the middle.
    const double black = s.low > 0.05 ? std::min(s.low, 0.25) * 0.9 : 0.0;
    const double white = s.high < 0.90 ? std::max(s.high, 0.6) + (1 - std::max(s.high, 0.6)) * 0.1 : 1.0;
    const double mid = std::clamp((s.mean - black) / (white - black), 0.001, 0.999);
    double gamma = 1;
    if (mid < 0.35)
        gamma = std::clamp(std::log(0.42) / std::log(mid), 0.55, 1.0);
    else if (mid > 0.68)
        gamma = std::clamp(std::log(0.58) / std::log(mid), 1.0, 1.5);
    if (black > 0 || white < 1 || gamma != 1) {
        out.push_back({QStringLiteral("toneCurve"), [black, white, gamma](const VImage& im) {
                           return toneCurve(im, black, white, gamma);
                       }});
    }

    // A dark picture whose deep shadows still cover much of it after the
    // curve: lift them.
    const double deepBefore = std::pow(0.1, 1 / gamma) * (white - black) + black;
    const double deepShare = s.cumulative[size_t(std::lround(std::clamp(deepBefore, 0.0, 1.0) * 1000))];
    const double midAfter = std::pow(mid, gamma);
    if (deepShare > 0.3 && midAfter < 0.4) {
        const double amount = std::clamp(deepShare * 1.2, 0.0, 0.6);
        out.push_back({QStringLiteral("highlightShadow"),
                       [amount](const VImage& im) { return Filters::highlightShadow(im, amount, 1); }});
    }
    return out;
}

VImage apply(const VImage& image)
{
    VImage current = image;
    for (const Correction& c : filters(image))
        current = c.apply(current);
    return current;
}

} // namespace AutoEnhance
