// Each colour step of the correction, alone and combined, against values
// computed from the steps' own formulas in double precision, one step after
// the other: a faster way of applying them must not change a look.
#include "RenderTestSupport.h"

#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <functional>

using vips::VImage;

namespace {

using Rgb = std::array<double, 3>;

const std::vector<std::vector<double>> kChart = {{128, 128, 128}, {50, 50, 50},   {220, 220, 220},
                                                 {180, 90, 80},   {70, 150, 80}, {60, 80, 170}};

// Encodes a linear value to the sRGB 0–255 scale and clamps it, so a level of 0.5 gives 1.055 ×
// 0.5^(1/2.4) − 0.055 ≈ 0.735, about 187.5, and a level of 0.002 stays on the straight segment,
// 12.92 × 0.002 × 255 ≈ 6.6.
double encoded(double v)
{
    const double s = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    return std::clamp(s * 255, 0.0, 255.0);
}

// The colour steps in their order, as the correction describes them.
Rgb stepByStep(Rgb x, const Adjustments& a)
{
    // Colour balance scales each channel by 2% per unit. For example, c = 1 multiplies red by 1.02
    // and m = −1 multiplies green by 0.98.
    if (a.y != 0 || a.m != 0 || a.c != 0) {
        x[0] *= 1 + 0.02 * double(a.c);
        x[1] *= 1 + 0.02 * double(a.m);
        x[2] *= 1 + 0.02 * double(a.y);
    }
    // Density darkens every channel by 0.08 stops per unit. For example, d = 3 multiplies by
    // 2^−0.24 ≈ 0.847, and a negative d brightens.
    if (a.d != 0)
        for (double& v : x)
            v *= std::exp2(-0.08 * double(a.d));
    const bool colourless = a.blackWhite || a.sepia;
    if (a.brightness != 0 || a.contrast != 0 || a.saturation != 0 || colourless) {
        const double brightness = 0.25 * a.brightness, contrast = 1 + 0.5 * a.contrast;
        // Saturation 1 + s is floored at 0, so s below −1 still gives grey rather than inverted
        // colour. Black and white and sepia both force it to 0 before toning.
        const double saturation = colourless ? 0.0 : std::max(1 + a.saturation, 0.0);
        // The weights form the Rec. 709 luminance, the grey that each channel is pulled towards or
        // pushed away from.
        const double y = 0.2126 * x[0] + 0.7152 * x[1] + 0.0722 * x[2];
        for (double& v : x)
            v = (y + (v - y) * saturation - 0.5) * contrast + 0.5 + brightness;
    }
    if (a.sepia) {
        const double s[3][3] = {{0.393, 0.769, 0.189}, {0.349, 0.686, 0.168}, {0.272, 0.534, 0.131}};
        Rgb toned{};
        for (int i = 0; i < 3; ++i)
            toned[i] = x[i] + 0.85 * (s[i][0] * x[0] + s[i][1] * x[1] + s[i][2] * x[2] - x[i]);
        x = toned;
    }
    return x;
}

struct Case {
    const char* name;
    std::function<void(Adjustments&)> change;
};

const Case kCases[] = {
    {"colour balance", [](Adjustments& a) { a.y = 2; a.m = -1; a.c = 1; }},
    {"strong colour balance", [](Adjustments& a) { a.y = -5; a.m = 5; a.c = -3; }},
    {"density", [](Adjustments& a) { a.d = 3; }},
    {"negative density", [](Adjustments& a) { a.d = -2; }},
    {"brightness", [](Adjustments& a) { a.brightness = 0.2; }},
    {"contrast", [](Adjustments& a) { a.contrast = 0.4; }},
    {"saturation", [](Adjustments& a) { a.saturation = -0.5; }},
    {"more saturation", [](Adjustments& a) { a.saturation = 0.6; }},
    {"black and white", [](Adjustments& a) { a.blackWhite = true; }},
    {"sepia", [](Adjustments& a) { a.sepia = true; }},
    {"typical, sharpened", [](Adjustments& a) {
         // stepByStep has no sharpening step, so this case requires sharpness 4 to leave every
         // patch value within the tolerance.
         a.y = 2; a.m = -1; a.c = 1; a.brightness = 0.08; a.contrast = 0.1; a.sharpness = 4;
     }},
    {"every colour step", [](Adjustments& a) {
         a.y = 1; a.m = 2; a.c = -2; a.d = 1; a.brightness = -0.1; a.contrast = 0.3;
         a.saturation = 0.2; a.sepia = true;
     }},
};

class RendererSteps : public ::testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite()
    {
        // The chart is loaded once for the whole suite. chart points into loaded, so teardown
        // deletes loaded and nulls both pointers together.
        loaded = new rt::LoadedChart(kChart);
        chart = &loaded->image;
    }
    static void TearDownTestSuite()
    {
        delete loaded;
        loaded = nullptr;
        chart = nullptr;
    }
    static inline rt::LoadedChart* loaded = nullptr;
    static inline VImage* chart = nullptr;
};

TEST_P(RendererSteps, MatchesTheStepsAppliedOneAfterTheOther)
{
    Adjustments a;
    GetParam().change(a);
    // The chart's patch values go into stepByStep unencoded, and only the expected result is
    // sRGB-encoded, so the renderer's 8-bit output must come within one level of it.
    const VImage out = rt::srgb8(Renderer::shared().corrected(*chart, a, 0));
    for (int i = 0; i < int(kChart.size()); ++i) {
        const std::vector<double> in = rt::patch(*chart, i);
        const Rgb expected = stepByStep({in[0], in[1], in[2]}, a);
        const std::vector<double> got = rt::patch(out, i);
        for (int b = 0; b < 3; ++b)
            EXPECT_NEAR(got[b], encoded(expected[b]), 1.0) << GetParam().name << ", patch " << i << ", band " << b;
    }
}

INSTANTIATE_TEST_SUITE_P(Steps, RendererSteps, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

} // namespace
