#pragma once

// The sample pictures of the preset and correction editors, ready to show:
// 8-bit RGBA QImages in sRGB. The windows call these from background work
// and need nothing of the image library. Any thread.

#include <QByteArray>
#include <QImage>
#include <QString>

struct Adjustments;
struct Preset;
struct PrintGeometry;

namespace SampleProof {

inline constexpr double kProofDPI = 70;
inline constexpr double kProofSource = 1400; // longest side read for a proof
inline constexpr double kPairSide = 800;     // longest side of the before/after pair

// The whole page of `preset` at 70 dpi with the photo at `path` (read at no
// more than 1400 px) corrected by `adjustments`. With `iccProof` and a
// profile installed for the preset's paper, rendered in that profile and
// brought back to sRGB for the screen (a soft proof); else in sRGB.
// Throws the renderer's AppError.
QImage proofPage(const QString& path, const Preset& preset, const Adjustments& adjustments,
                 const PrintGeometry& geometry, bool iccProof);

// A raster in the colour space of the ICC profile `icc`, converted to sRGB
// for the screen; null when the profile cannot be used.
QImage softProof(const QImage& raster, const QByteArray& icc);

struct Pair {
    QImage before; // null when its bitmap could not be made
    QImage after;
};

// The photo at `path` reduced to at most 800 px, as read and corrected by
// `adjustments` alone (no preset sharpening); both of the read photo's size.
// Throws the loader's AppError.
Pair correctionPair(const QString& path, const Adjustments& adjustments);

} // namespace SampleProof
