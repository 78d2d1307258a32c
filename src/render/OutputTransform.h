#pragma once

// Turns linear-light scRGB pictures into the 8-bit samples of an output
// colour space: sRGB through vips, any other RGB profile through lcms2
// (8-bit sRGB in, the profile's default intent). Safe to share between
// threads.

#include <vips/vips8>

#include "render/ColorSpace.h"

#include <QColorSpace>

#include <array>
#include <memory>
#include <optional>

class OutputTransform {
public:
    // sRGB when `space` is absent. A profile that is not an RGB space gives
    // an unusable transform (see usable()).
    explicit OutputTransform(const std::optional<ColorSpace>& space);
    ~OutputTransform();

    bool usable() const;
    // The samples of opaque white (linear 1, 1, 1) in the output space.
    std::array<double, 3> white() const;
    // The output space for Qt, to tag rasters with.
    QColorSpace qColorSpace() const;

    // A three-band linear float picture (a fourth band, alpha on 0–255, is
    // passed through) as an 8-bit image; without a profile it is computed as
    // it is read. Throws vips::VError.
    vips::VImage apply(const vips::VImage& linear) const;

private:
    struct Lcms;
    std::shared_ptr<Lcms> m_lcms; // empty for sRGB
    std::optional<ColorSpace> m_space;
    bool m_usable = true;
    std::array<double, 3> m_white{255, 255, 255};
};
