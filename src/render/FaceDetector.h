#pragma once

// Face rectangles for skin smoothing, found with OpenCV's frontal-face
// cascade on an 8-bit grey copy of the picture.

#include <vips/vips8>

#include <QRectF>
#include <QString>

#include <vector>

namespace FaceDetector {

// Faces in `image` (linear scRGB), each normalised to the picture (0…1) with
// the origin at the bottom left, in the order the detector gives them. No
// faces when the cascade cannot be loaded or the picture cannot be rendered.
std::vector<QRectF> faces(const vips::VImage& image,
                          const QString& cascadePath = QStringLiteral(KIRI_FACE_CASCADE));

} // namespace FaceDetector
