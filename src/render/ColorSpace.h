#pragma once

// An ICC colour space that pages can be rendered in: the profile's bytes with
// an lcms2 handle, accepted only when lcms2 parses the profile and can build a
// transform from sRGB into it. Copies share one handle; safe to pass between
// threads.

#include <lcms2.h>

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

class ColorSpace {
public:
    // The profile in `data`, or nothing when lcms2 rejects it. `path` records
    // the file the bytes came from (empty when there is none).
    static std::optional<ColorSpace> fromData(const QByteArray& data, const QString& path = {});
    // The profile in the file at `path`; nothing when it cannot be read or is rejected.
    static std::optional<ColorSpace> fromFile(const QString& path);
    // lcms2's built-in sRGB profile.
    static const ColorSpace& sRGB();

    const QByteArray& iccData() const { return m_data; }
    const QString& path() const { return m_path; }
    cmsHPROFILE profile() const { return m_profile.get(); }

private:
    ColorSpace() = default;

    std::shared_ptr<void> m_profile;
    QByteArray m_data;
    QString m_path;
};
