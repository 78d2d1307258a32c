#include "render/CallingThread.h"

#include <algorithm>
#include <functional>
#include <memory>

using vips::VImage;

namespace {

struct RegionFree {
    void operator()(VipsRegion* r) const { g_object_unref(r); }
};
using Region = std::unique_ptr<VipsRegion, RegionFree>;

struct Tiles {
    int width = 0, height = 0;
};

// The tiles vips would compute this pipeline in: small enough that each
// step's pixels stay in the processor's cache.
Tiles tiles(const VImage& image)
{
    int width = 0, height = 0, lines = 0;
    vips_get_tile_size(image.get_image(), &width, &height, &lines);
    return {std::max(width, 1), std::max(height, 1)};
}

// Computes `image` strip by strip, each tile by tile into `to` once `place`
// (vips_region_buffer or vips_region_image) has set it up for the strip;
// then `done`, if any, sees the strip. False stops.
bool computed(const VImage& image, VipsRegion* to, int (*place)(VipsRegion*, const VipsRect*),
              const std::function<bool()>& done = {})
{
    const Region from(vips_region_new(image.get_image()));
    const Tiles t = tiles(image);
    bool ok = true;
    for (int top = 0; ok && top < image.height(); top += t.height) {
        const VipsRect strip{0, top, image.width(), std::min(t.height, image.height() - top)};
        ok = place(to, &strip) == 0;
        for (int left = 0; ok && left < strip.width; left += t.width) {
            VipsRect tile{left, top, std::min(t.width, strip.width - left), strip.height};
            ok = vips_region_prepare_to(from.get(), to, &tile, tile.left, tile.top) == 0;
        }
        ok = ok && (!done || done());
    }
    // Lets sequential loaders close their files, as vips's own sinks do.
    vips_image_minimise_all(image.get_image());
    return ok;
}

} // namespace

namespace CallingThread {

bool strips(const VImage& image, const std::function<bool(VipsRegion*)>& take)
{
    const Region strip(vips_region_new(image.get_image()));
    const bool ok = computed(image, strip.get(), vips_region_buffer, [&] { return take(strip.get()); });
    if (!ok)
        vips_error_clear();
    return ok;
}

VImage memory(const VImage& image)
{
    VImage out(vips_image_new_memory());
    if (vips_image_pipelinev(out.get_image(), VIPS_DEMAND_STYLE_THINSTRIP, image.get_image(), nullptr)
        || vips_image_write_prepare(out.get_image()))
        throw vips::VError();
    const Region memory(vips_region_new(out.get_image()));
    // Each strip is computed straight into the image's own memory.
    if (!computed(image, memory.get(), vips_region_image))
        throw vips::VError();
    return out;
}

bool single(const VImage& image)
{
    return image.get_typeof(VIPS_META_CONCURRENCY) != 0 && image.get_int(VIPS_META_CONCURRENCY) == 1;
}

VImage held(const VImage& image)
{
    return single(image) ? memory(image) : image.copy_memory();
}

} // namespace CallingThread
