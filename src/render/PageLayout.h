#pragma once

// The arithmetic of placing one photo on its page: which insets bound the
// print area, fill or fit, the quarter turns, the straightening crop, and the
// scale and position of the photo in the area. Coordinates run from the
// area's top-left corner with y growing downwards.

#include "model/Adjustments.h"
#include "model/Preset.h"
#include "printer/PrintGeometry.h"

#include <QMarginsF>
#include <QRectF>
#include <QSizeF>

struct PageLayout {
    // Straightening below this many degrees leaves the photo as it is; the
    // angle is used up to kMaxStraighten either way.
    static constexpr double kMinStraighten = 0.01;
    static constexpr double kMaxStraighten = 15;
    // A straightened photo keeps at least this fraction of each side.
    static constexpr double kMinStraightenCrop = 0.2;

    // A ready-made page design: placed by the box insets and always fitted.
    static bool isTemplatePage(const Adjustments& a, const Preset& preset);
    // The whole photo is shown (template page, the photo's fit, or a preset
    // laid out as "Fit"); otherwise the area is filled.
    static bool fitMode(const Adjustments& a, const Preset& preset);
    // Page edge to print area in mm: the box insets on a template page,
    // else the geometry's borders.
    static QMarginsF insets(const Adjustments& a, const Preset& preset, const PrintGeometry& g);

    // Clockwise quarter turns, 0 to 3: the photo's rotation in whole quarter
    // turns plus one when it may be turned automatically and its orientation
    // differs from the area's (sides within 1 unit count as square).
    static int turns(double imageW, double imageH, QSizeF area, const Preset& preset,
                     const Adjustments& a);

    // The straightening angle in degrees, clamped to ±15; 0 when it is not a
    // number or too small to apply.
    static double straightenAngle(double straighten);
    // The fraction of width and height kept when a W × H picture is turned by
    // `degrees` and cropped to a centred rectangle of its own shape.
    static double straightenFactor(double W, double H, double degrees);

    // The zoom used in fill mode (1 to 4; 1 when not a number) and a crop
    // offset (−1 to 1; 0 when not a number).
    static double zoomFactor(double zoom);
    static double offsetFactor(double offset);

    // The photo of size `image` scaled and placed in `area`: in fill mode
    // covering it, zoomed and shifted by the offsets (1 shows the right or
    // bottom edge); in fit mode wholly inside it, centred.
    struct Placement {
        double scale = 0;
        QRectF photo; // the scaled photo in area coordinates
    };
    static Placement place(QSizeF image, QSizeF area, const Adjustments& a, bool fit);

    // The part of the photo that fill mode shows, in fractions of its width
    // and height from its top-left corner; the whole photo in fit mode or
    // when a size is not positive.
    static QRectF visibleRect(double imageW, double imageH, QSizeF area, const Adjustments& a,
                              bool fit);
};
