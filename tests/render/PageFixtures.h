#pragma once
// Generated photos and pixel measurements for the page composition, PDF and
// thumbnail tests.

#include <vips/vips8>

#include "model/Adjustments.h"
#include "model/PhotoItem.h"
#include "model/Preset.h"
#include "printer/PrintGeometry.h"
#include "render/Renderer.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>
#include <lcms2.h>

#include <array>
#include <cmath>
#include <vector>

namespace pf {

// An RGB profile with sRGB's primaries and white but a linear response.
inline QByteArray linearProfileData()
{
    cmsCIExyY white;
    cmsWhitePointFromTemp(&white, 6504);
    const cmsCIExyYTRIPLE primaries{{0.64, 0.33, 1}, {0.30, 0.60, 1}, {0.15, 0.06, 1}};
    cmsToneCurve* linear = cmsBuildGamma(nullptr, 1.0);
    cmsToneCurve* curves[3] = {linear, linear, linear};
    cmsHPROFILE p = cmsCreateRGBProfile(&white, &primaries, curves);
    cmsFreeToneCurve(linear);
    cmsUInt32Number size = 0;
    cmsSaveProfileToMem(p, nullptr, &size);
    QByteArray data(qsizetype(size), '\0');
    cmsSaveProfileToMem(p, data.data(), &size);
    cmsCloseProfile(p);
    return data;
}

using Colour = std::array<double, 3>;

inline const Colour red{220, 30, 30};
inline const Colour green{30, 200, 30};
inline const Colour blue{30, 30, 220};
inline const Colour yellow{230, 220, 30};
inline const Colour cyan{0, 200, 220};    // left edge stripe
inline const Colour magenta{220, 0, 200}; // right edge stripe
inline const Colour orange{250, 140, 0};  // top edge stripe
inline const Colour purple{120, 0, 160};  // bottom edge stripe
inline const Colour white{255, 255, 255};

inline vips::VImage solid(int w, int h, const Colour& c)
{
    return (vips::VImage::black(w, h, vips::VImage::option()->set("bands", 3))
            + std::vector<double>{c[0], c[1], c[2]})
        .cast(VIPS_FORMAT_UCHAR);
}

// A w × h sRGB photo in four coloured quarters (red, green / blue, yellow),
// with a stripe of `stripe` pixels along each edge: cyan left, magenta right,
// orange top, purple bottom (left and right stripes run the full height).
inline vips::VImage quarters(int w, int h, int stripe = 0)
{
    using vips::VImage;
    VImage out = solid(w, h, red)
                     .insert(solid(w - w / 2, h / 2, green), w / 2, 0)
                     .insert(solid(w / 2, h - h / 2, blue), 0, h / 2)
                     .insert(solid(w - w / 2, h - h / 2, yellow), w / 2, h / 2);
    if (stripe > 0) {
        out = out.insert(solid(w, stripe, orange), 0, 0)
                  .insert(solid(w, stripe, purple), 0, h - stripe)
                  .insert(solid(stripe, h, cyan), 0, 0)
                  .insert(solid(stripe, h, magenta), w - stripe, 0);
    }
    return out.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

inline void savePNG(const vips::VImage& image, const QString& path)
{
    image.pngsave(path.toUtf8().constData());
}

// A baseline JPEG, optionally with an EXIF orientation.
inline void saveJPEG(const vips::VImage& image, const QString& path, int orientation = 0, int q = 90)
{
    vips::VImage copy = image.copy();
    if (orientation > 0)
        copy.set("orientation", orientation);
    copy.jpegsave(path.toUtf8().constData(), vips::VImage::option()->set("Q", q));
}

// Mean colour of a rectangle of an RGBA8888 raster.
inline Colour mean(const QImage& image, QRect r = {})
{
    if (r.isEmpty())
        r = image.rect();
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    Colour sum{0, 0, 0};
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const uchar* line = rgba.constScanLine(y);
        for (int x = r.left(); x <= r.right(); ++x)
            for (int c = 0; c < 3; ++c)
                sum[c] += line[4 * x + c];
    }
    const double n = double(r.width()) * r.height();
    return {sum[0] / n, sum[1] / n, sum[2] / n};
}

inline double distance(const Colour& a, const Colour& b)
{
    double d = 0;
    for (int c = 0; c < 3; ++c)
        d = std::max(d, std::abs(a[c] - b[c]));
    return d;
}

inline std::string text(const Colour& c)
{
    return "(" + std::to_string(int(std::lround(c[0]))) + ", " + std::to_string(int(std::lround(c[1])))
        + ", " + std::to_string(int(std::lround(c[2]))) + ")";
}

// The region's mean colour is within `tolerance` of `expected` in every channel.
inline ::testing::AssertionResult looks(const QImage& image, QRect r, const Colour& expected,
                                        double tolerance = 12)
{
    const Colour got = mean(image, r);
    if (distance(got, expected) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
        << "region (" << r.x() << ", " << r.y() << ", " << r.width() << " × " << r.height() << ") is "
        << text(got) << ", expected " << text(expected);
}

inline bool sameBytes(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGBA8888);
    const QImage y = b.convertToFormat(QImage::Format_RGBA8888);
    return x.size() == y.size() && x == y;
}

// A page of pageW × pageH mm with the given borders and box insets, as laid
// out on a roll (not turned).
inline PrintGeometry page(double pageW, double pageH, double l = 0, double t = 0, double r = 0,
                          double b = 0, double boxL = 0, double boxT = 0, double boxR = 0,
                          double boxB = 0)
{
    return PrintGeometry(pageW, pageH, l, t, r, b, false, boxL, boxT, boxR, boxB);
}

// A preset that neither turns nor fits on its own.
inline Preset plainPreset()
{
    Preset p{.id = 1, .name = QStringLiteral("Deneme"), .width = 100, .height = 150};
    p.autoRotate = false;
    return p;
}

inline PhotoItem photoWith(const Adjustments& a)
{
    PhotoItem p{.asset = QStringLiteral("x.png"), .originalName = QStringLiteral("x.png")};
    p.adjustments = a;
    return p;
}

} // namespace pf
