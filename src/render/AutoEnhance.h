#pragma once

// The automatic enhancement: an ordered, possibly empty list of whole-image
// corrections chosen from the statistics of a small copy of the image. A
// well-exposed photo with natural colour gets no correction at all; a dull,
// flat or dark one gets a vibrance boost, a levels and midtone curve and a
// shadow lift as its statistics call for.

#include <vips/vips8>

#include <QString>

#include <functional>
#include <vector>

namespace AutoEnhance {

struct Correction {
    QString name; // "vibrance", "toneCurve" or "highlightShadow"
    std::function<vips::VImage(const vips::VImage&)> apply;
};

// What the image's statistics call for, in the order they are applied.
// Renders a copy of at most 256 pixels on its long side.
std::vector<Correction> filters(const vips::VImage& image);

// The image run through `filters(image)` in order.
vips::VImage apply(const vips::VImage& image);

} // namespace AutoEnhance
