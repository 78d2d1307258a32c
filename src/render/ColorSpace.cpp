/*
 * Turns ICC bytes, or a file holding them, into ColorSpace values, accepting a profile only after
 * lcms2 has opened it and built a test transform from sRGB into it. fromFile reads the file and
 * hands the bytes to fromData, which validates them and puts the open handle in a shared pointer
 * whose deleter closes it. sRGB builds its bytes from lcms2's own profile once, on first call.
 */
#include "render/ColorSpace.h"

#include <QFile>

namespace {

// Usable means lcms2 can convert sRGB pixels into the profile's space with
// its default intent; that reads every tag a conversion needs.
bool convertible(cmsHPROFILE profile)
{
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    if (!srgb)
        return false;
    // A 16-bit (2-byte) formatter for the profile's colour space; 0 means lcms2 has none, and the
    // profile is rejected without trying a transform.
    const cmsUInt32Number outFormat = cmsFormatterForColorspaceOfProfile(profile, 2, FALSE);
    cmsHTRANSFORM t = outFormat == 0
        ? nullptr
        : cmsCreateTransform(srgb, TYPE_RGB_16, profile, outFormat, INTENT_PERCEPTUAL, 0);
    // Closed before t is checked, so the sRGB profile is released on both paths.
    cmsCloseProfile(srgb);
    if (!t)
        return false;
    cmsDeleteTransform(t);
    return true;
}

} // namespace

std::optional<ColorSpace> ColorSpace::fromData(const QByteArray& data, const QString& path)
{
    if (data.isEmpty())
        return std::nullopt;
    cmsHPROFILE handle = cmsOpenProfileFromMem(data.constData(), cmsUInt32Number(data.size()));
    if (!handle)
        return std::nullopt;
    // A rejected profile's handle is closed here, since no shared pointer owns it yet.
    if (!convertible(handle)) {
        cmsCloseProfile(handle);
        return std::nullopt;
    }
    ColorSpace cs;
    // Copies share this handle; cmsCloseProfile runs once, when the last copy goes.
    cs.m_profile = std::shared_ptr<void>(handle, [](void* p) { cmsCloseProfile(p); });
    cs.m_data = data;
    cs.m_path = path;
    return cs;
}

std::optional<ColorSpace> ColorSpace::fromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return fromData(data, path);
}

const ColorSpace& ColorSpace::sRGB()
{
    static const ColorSpace space = [] {
        cmsHPROFILE p = cmsCreate_sRGBProfile();
        cmsUInt32Number size = 0;
        // The first call, with no buffer, only reports the size the second call fills.
        cmsSaveProfileToMem(p, nullptr, &size);
        QByteArray data(int(size), '\0');
        cmsSaveProfileToMem(p, data.data(), &size);
        cmsCloseProfile(p);
        // The built-in profile is always accepted.
        return *fromData(data);
    }();
    return space;
}
