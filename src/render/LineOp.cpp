/*
 * Builds a vips image whose pixels come from a caller's line function over float inputs. make()
 * casts the inputs, ties them and a heap State to the new image, then registers start, generate
 * and stop. start gives each worker thread its input regions and a pointer buffer. generate
 * prepares every input over the requested tile and calls the function once per row, and stop frees
 * what start made.
 */
#include "render/LineOp.h"

#include <vector>

using vips::VImage;

namespace {

struct State {
    LineOp::Fn fn;
    int count = 0;
};

// A thread's regions of the inputs and the line pointers handed to the
// function, made once per thread rather than per tile.
struct Sequence {
    VipsRegion** regions = nullptr;
    std::vector<const float*> lines;
};

void* start(VipsImage* out, void* a, void* b)
{
    auto** regions = static_cast<VipsRegion**>(vips_start_many(out, a, b));
    if (!regions)
        return nullptr;
    return new Sequence{regions, std::vector<const float*>(size_t(static_cast<const State*>(b)->count))};
}

int stop(void* seq, void* a, void* b)
{
    auto* sequence = static_cast<Sequence*>(seq);
    const int result = vips_stop_many(sequence->regions, a, b);
    delete sequence;
    return result;
}

int generate(VipsRegion* out, void* seq, void*, void* b, gboolean*)
{
    auto* sequence = static_cast<Sequence*>(seq);
    const auto* state = static_cast<const State*>(b);
    const VipsRect& r = out->valid;
    // Inputs are prepared in their vector order; any failure ends the tile with -1, which vips
    // takes as an error.
    for (int i = 0; i < state->count; ++i)
        if (vips_region_prepare(sequence->regions[i], &r))
            return -1;
    for (int y = 0; y < r.height; ++y) {
        for (int i = 0; i < state->count; ++i)
            sequence->lines[size_t(i)] =
                reinterpret_cast<const float*>(VIPS_REGION_ADDR(sequence->regions[i], r.left, r.top + y));
        state->fn(sequence->lines.data(), VIPS_REGION_ADDR(out, r.left, r.top + y), r.width);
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
        // The extra reference is dropped when out closes, so each input lives exactly as long as
        // out.
        vips_object_local(out, in[i]);
    }
    in[floats.size()] = nullptr;

    auto* state = new State{std::move(fn), int(floats.size())};
    // State is deleted on close, which also covers the failure paths below that unref out.
    g_signal_connect(out, "close", G_CALLBACK(freeState), state);

    if (vips_image_pipeline_array(out, VIPS_DEMAND_STYLE_THINSTRIP, in)) {
        g_object_unref(out);
        throw vips::VError();
    }
    // These are set after the pipeline call, which copies the first input's header, so only the
    // band count and format differ from it.
    out->Bands = bands;
    out->BandFmt = format;
    if (vips_image_generate(out, start, generate, stop, in, state)) {
        g_object_unref(out);
        throw vips::VError();
    }
    return VImage(out);
}
