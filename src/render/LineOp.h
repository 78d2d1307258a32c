#pragma once

// A lazy image computed line by line from float images of one size. Chains of
// vips arithmetic hold a buffer per operation and read each again; a step
// written as one line function reads its inputs once and writes once.

#include <vips/vips8>

#include <functional>
#include <vector>

class LineOp {
public:
    // Fills `width` pixels of `out` (`bands` samples of the output format
    // each) from the inputs' pixels on the same line (their own band counts,
    // floats).
    using Fn = std::function<void(const float* const* in, void* out, int width)>;

    // `inputs` are cast to float; they are asked for in their order, so one
    // whose computation reads a larger area of a later input goes first and
    // the later read finds those pixels already made. The header (resolution,
    // interpretation) is the first input's.
    static vips::VImage make(const std::vector<vips::VImage>& inputs, int bands, Fn fn,
                             VipsBandFormat format = VIPS_FORMAT_FLOAT);
};
