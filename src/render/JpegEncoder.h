#pragma once

// A baseline JPEG (no chroma subsampling, no metadata) of an 8-bit RGB
// picture, compressed by the vips thread that computes it: each band of
// lines goes to libjpeg as soon as its tiles are made, while they are still
// in that processor's cache, and no second thread runs beside the worker.
// A print run renders one photo per processor this way without
// oversubscribing them.

#include <vips/vips8>

#include <QByteArray>

#include <optional>

namespace JpegEncoder {

// The picture must have three uchar bands. Empty when the picture cannot be
// computed in order on one thread (the caller then uses vips's own saver) or
// its computation fails.
std::optional<QByteArray> encode(const vips::VImage& rgb8, int quality);

} // namespace JpegEncoder
