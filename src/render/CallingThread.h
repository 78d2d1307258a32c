#pragma once

// Computes a vips pipeline on the calling thread, in full-width strips from
// the top, instead of handing it to vips's pool. A print run renders one
// photo per processor: each photo's steps then run where its pixels were
// just made, with no second thread to wake for every tile. On a thread made
// by vips (vips_g_thread_new) the steps reuse their pixel buffers from tile
// to tile; on any other they are allocated anew each time.

#include <vips/vips8>

#include <functional>

namespace CallingThread {

// Calls `take` with each computed strip, top to bottom; false as soon as a
// step or `take` fails (vips's error is then cleared).
bool strips(const vips::VImage& image, const std::function<bool(VipsRegion*)>& take);

// The pixels in memory, computed straight into place; throws vips::VError.
vips::VImage memory(const vips::VImage& image);

// True for a picture limited to one vips thread (a print run's).
bool single(const vips::VImage& image);

// memory() for a single-threaded picture, vips's own copy for the others.
vips::VImage held(const vips::VImage& image);

} // namespace CallingThread
