/*
 * Makes the screen pictures for the preset and correction editors, each an 8-bit RGBA QImage
 * tagged as sRGB. proofPage renders a whole page through the shared Renderer and, when the
 * preset's paper has an installed profile, passes the result through softProof, which converts it
 * with lcms2 into sRGB. correctionPair loads the photo once and converts that same loaded image
 * twice, once as read and once after the corrections, through the local bitmap helper. Each call
 * works on its own values and handles, so nothing is shared between calls except the Renderer.
 */
#include "render/SampleProof.h"

#include "model/Adjustments.h"
#include "model/PhotoItem.h"
#include "model/Preset.h"
#include "printer/PrintGeometry.h"
#include "render/ICC.h"
#include "render/OutputTransform.h"
#include "render/Renderer.h"

#include <QColorSpace>
#include <QFileInfo>

#include <lcms2.h>

#include <memory>

using vips::VImage;

namespace SampleProof {

namespace {

// Converts a linear vips image into a QImage through an OutputTransform built without a colour
// space, and returns a null QImage when vips fails.
QImage bitmap(const VImage& linear)
{
    try {
        const OutputTransform output(std::nullopt);
        VImage rgb = output.apply(linear);
        // An image with fewer than four bands gets a constant 255 band joined on, so a three-band
        // image fills the four bytes per pixel that the stride of width × 4 and Format_RGBA8888
        // assume.
        if (rgb.bands() < 4)
            rgb = rgb.bandjoin_const({255});
        size_t size = 0;
        void* data = rgb.write_to_memory(&size);
        // The QImage wraps the vips buffer without copying it, and the cleanup function frees that
        // buffer with g_free once the QImage no longer needs it.
        QImage image(static_cast<uchar*>(data), rgb.width(), rgb.height(), rgb.width() * 4,
                     QImage::Format_RGBA8888, [](void* p) { g_free(p); }, data);
        image.setColorSpace(QColorSpace(QColorSpace::SRgb));
        return image;
    } catch (const vips::VError&) {
        return {};
    }
}

} // namespace

// Qt cannot read the lookup-table profiles of printer papers, so the page is
// converted to sRGB here. Each call opens its own profile handles: lcms2
// handles are not shared between threads.
QImage softProof(const QImage& raster, const QByteArray& icc)
{
    using Profile = std::unique_ptr<void, decltype(&cmsCloseProfile)>;
    const Profile paper(cmsOpenProfileFromMem(icc.constData(), cmsUInt32Number(icc.size())), &cmsCloseProfile);
    const Profile srgb(cmsCreate_sRGBProfile(), &cmsCloseProfile);
    // Either profile failing to open gives a null image rather than an unconverted one.
    if (!paper || !srgb)
        return {};
    cmsHTRANSFORM t = cmsCreateTransform(paper.get(), TYPE_RGBA_8, srgb.get(), TYPE_RGBA_8,
                                         INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_COPY_ALPHA);
    if (!t)
        return {};
    // The input is first brought to RGBA8888 so its bytes match the TYPE_RGBA_8 layout the
    // transform was made for, whatever format the raster had.
    const QImage in = raster.convertToFormat(QImage::Format_RGBA8888);
    QImage out(in.size(), QImage::Format_RGBA8888);
    // Converts one scanline at a time, because QImage rows may be padded and are not one
    // contiguous run of width × 4 bytes.
    for (int y = 0; y < in.height(); ++y)
        cmsDoTransform(t, in.constScanLine(y), out.scanLine(y), cmsUInt32Number(in.width()));
    cmsDeleteTransform(t);
    out.setColorSpace(QColorSpace(QColorSpace::SRgb));
    return out;
}

QImage proofPage(const QString& path, const Preset& preset, const Adjustments& adjustments,
                 const PrintGeometry& geometry, bool iccProof)
{
    PhotoItem photo;
    photo.originalName = QFileInfo(path).fileName();
    photo.copies = 1;
    photo.adjustments = adjustments;
    std::optional<ColorSpace> space;
    // Without iccProof, or when no profile is found for preset.media, space stays empty, the page
    // renders in sRGB and is returned without conversion.
    if (iccProof)
        if (auto found = ICC::colorSpace(preset.media))
            space = found->first;
    const QImage page = Renderer::shared().renderPage(path, photo, preset, geometry, kProofDPI, space, kProofSource);
    if (!space)
        return page;
    return softProof(page, space->iccData());
}

Pair correctionPair(const QString& path, const Adjustments& adjustments)
{
    const Renderer& r = Renderer::shared();
    // Reads the photo at most kPairSide (800) pixels long, and both halves of the pair start from
    // this one image.
    const VImage loaded = r.load(path, kPairSide);
    Pair pair;
    pair.before = bitmap(loaded);
    try {
        VImage after = r.corrected(loaded, adjustments, 0);
        // When the corrected image differs from the loaded one in size, it is cut back to the
        // loaded width and height from its top-left corner; a vips failure here leaves pair.after
        // null while pair.before is kept.
        if (after.width() != loaded.width() || after.height() != loaded.height())
            after = after.extract_area(0, 0, loaded.width(), loaded.height());
        pair.after = bitmap(after);
    } catch (const vips::VError&) {
    }
    return pair;
}

} // namespace SampleProof
