#pragma once
// Fixture writers and pixel measurements shared by the render tests.

#include <vips/vips8>

#include "render/Renderer.h"

#include <QByteArray>
#include <QFile>
#include <QRect>
#include <QString>
#include <QTemporaryDir>

#include <glib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace rt {

inline std::string utf8(const QString& s) { return s.toStdString(); }

// An 8-bit sRGB image of solid patches laid out left to right, each
// `side` pixels square, with the given 0–255 colours.
inline vips::VImage patches(const std::vector<std::vector<double>>& colours, int side = 32)
{
    vips::VImage out;
    for (const auto& c : colours) {
        vips::VImage p = (vips::VImage::black(side, side, vips::VImage::option()->set("bands", 3)) + c)
                             .cast(VIPS_FORMAT_UCHAR);
        out = out.is_null() ? p : out.join(p, VIPS_DIRECTION_HORIZONTAL);
    }
    return out.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}

// A chart of patches written as a PNG file and read back the way the
// renderer reads photos; the file lives as long as the chart.
struct LoadedChart {
    explicit LoadedChart(const std::vector<std::vector<double>>& colours)
    {
        Renderer::shared(); // starts vips
        const QString file = dir.filePath(QStringLiteral("chart.png"));
        patches(colours).pngsave(utf8(file).c_str());
        image = Renderer::shared().load(file);
    }
    QTemporaryDir dir;
    vips::VImage image;
};

// Per-band mean of a rectangle of an image (the whole image when empty).
inline std::vector<double> mean(const vips::VImage& image, QRect r = {})
{
    const vips::VImage part = r.isEmpty() ? image : image.crop(r.x(), r.y(), r.width(), r.height());
    std::vector<double> out;
    for (int b = 0; b < part.bands(); ++b)
        out.push_back(part[b].avg());
    return out;
}

// The mean of the inner part of patch `i` of a `patches` image.
inline std::vector<double> patch(const vips::VImage& image, int i, int side = 32)
{
    return mean(image, QRect(i * side + side / 4, side / 4, side / 2, side / 2));
}

// The raster of a linear image in 8-bit sRGB, as a page would be rendered.
inline vips::VImage srgb8(const vips::VImage& linear)
{
    vips::VImage colour = linear.bands() > 3 ? linear.extract_band(0, vips::VImage::option()->set("n", 3)) : linear;
    return colour.copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_scRGB))
        .colourspace(VIPS_INTERPRETATION_sRGB);
}

inline QByteArray raster(const vips::VImage& image)
{
    size_t size = 0;
    void* data = image.write_to_memory(&size);
    QByteArray out(static_cast<const char*>(data), qsizetype(size));
    g_free(data);
    return out;
}

// Same size, bands, format and bytes.
inline bool identical(const vips::VImage& a, const vips::VImage& b)
{
    return a.width() == b.width() && a.height() == b.height() && a.bands() == b.bands()
        && a.format() == b.format() && raster(a) == raster(b);
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeAll(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(data), data.size());
}

// Rewrites the frame size in a baseline JPEG's SOF0 header.
inline void patchJpegSize(const QString& path, int width, int height)
{
    QByteArray d = readAll(path);
    const qsizetype sof = d.indexOf(QByteArray("\xFF\xC0", 2));
    ASSERT_GT(sof, 0);
    d[sof + 5] = char(height >> 8);
    d[sof + 6] = char(height & 0xFF);
    d[sof + 7] = char(width >> 8);
    d[sof + 8] = char(width & 0xFF);
    writeAll(path, d);
}

} // namespace rt
