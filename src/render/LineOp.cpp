#include "render/LineOp.h"

#include <memory>

using vips::VImage;

namespace {

struct State {
    LineOp::Fn fn;
    int count = 0;
};

int generate(VipsRegion* out, void* seq, void* a, void* b, gboolean*)
{
    auto** regions = static_cast<VipsRegion**>(seq);
    const auto* state = static_cast<const State*>(b);
    (void)a;
    const VipsRect& r = out->valid;
    for (int i = 0; i < state->count; ++i)
        if (vips_region_prepare(regions[i], &r))
            return -1;
    std::vector<const float*> lines(size_t(state->count));
    for (int y = 0; y < r.height; ++y) {
        for (int i = 0; i < state->count; ++i)
            lines[size_t(i)] = reinterpret_cast<const float*>(VIPS_REGION_ADDR(regions[i], r.left, r.top + y));
        state->fn(lines.data(), VIPS_REGION_ADDR(out, r.left, r.top + y), r.width);
    }
    return 0;
}

void freeState(VipsImage*, State* state) { delete state; }

} // namespace

VImage LineOp::make(const std::vector<VImage>& inputs, int bands, Fn fn, VipsBandFormat format)
{
    std::vector<VImage> floats;
    for (const VImage& in : inputs)
        floats.push_back(in.format() == VIPS_FORMAT_FLOAT ? in : in.cast(VIPS_FORMAT_FLOAT));

    VipsImage* out = vips_image_new();
    // A NULL-terminated array owned by `out`; each input is kept alive by it.
    auto** in = static_cast<VipsImage**>(vips_malloc(VIPS_OBJECT(out), sizeof(VipsImage*) * (floats.size() + 1)));
    for (size_t i = 0; i < floats.size(); ++i) {
        in[i] = floats[i].get_image();
        g_object_ref(in[i]);
        vips_object_local(out, in[i]);
    }
    in[floats.size()] = nullptr;

    auto* state = new State{std::move(fn), int(floats.size())};
    g_signal_connect(out, "close", G_CALLBACK(freeState), state);

    if (vips_image_pipeline_array(out, VIPS_DEMAND_STYLE_THINSTRIP, in)) {
        g_object_unref(out);
        throw vips::VError();
    }
    out->Bands = bands;
    out->BandFmt = format;
    if (vips_image_generate(out, vips_start_many, generate, vips_stop_many, in, state)) {
        g_object_unref(out);
        throw vips::VError();
    }
    return VImage(out);
}
