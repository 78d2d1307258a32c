#pragma once

// A baseline JPEG (no chroma subsampling, no metadata) of an 8-bit RGB
// picture, compressed by the thread that calls it: each strip of lines goes
// to libjpeg as soon as it is computed, while it is still in that
// processor's cache. A print run renders one photo per processor this way
// without oversubscribing them.

#include <vips/vips8>

#include <QByteArray>

#include <optional>

namespace JpegEncoder {

// The picture must have three uchar bands. Empty when it has not or its
// computation fails.
std::optional<QByteArray> encode(const vips::VImage& rgb8, int quality);

} // namespace JpegEncoder
