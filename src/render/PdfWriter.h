#pragma once

// Writes a print PDF with qpdf: pages of one size, each drawing one page image
// over its whole media box. The copies of one photo share one image object.
// The document is written to a hidden file beside the target and moved onto
// the target only when it is complete; a writer that is destroyed before
// `commit` leaves nothing behind.

#include <vips/vips8>

#include "render/ColorSpace.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class PdfWriter {
public:
    // How page images are stored. JPEG (quality 95, full-resolution colour)
    // is the default: far smaller and faster than Flate on photographs.
    enum class Compression { jpeg, flate };
    static constexpr int kJpegQuality = 95;

    // One page image, compressed and ready to be stored.
    struct EncodedImage {
        int width = 0;
        int height = 0;
        Compression compression = Compression::jpeg;
        QByteArray data;
    };

    // Compresses an 8-bit RGB raster (a fourth band is dropped). Safe to call
    // from several threads at once. Throws AppError("PDF oluşturulamadı.").
    static EncodedImage encode(const vips::VImage& rgb8, Compression compression = Compression::jpeg);

    // Creates the hidden temporary file "." + UUID + ".pdf" in the target's
    // folder. Pages measure `pagePoints`; with `profile`, page images are in
    // that ICC colour space (embedded once), else in sRGB.
    // Throws AppError("PDF oluşturulamadı.") when the file cannot be created.
    PdfWriter(const QString& target, QSizeF pagePoints,
              const std::optional<ColorSpace>& profile = std::nullopt);
    // Removes the temporary file unless it was committed.
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    // Stores an image once; the result names it for addPages.
    int addImage(const EncodedImage& image);
    // Appends `count` pages drawing the image `image`.
    void addPages(int image, qint64 count);
    qint64 pageCount() const;

    // Writes the whole document into the temporary file.
    // Throws AppError("PDF oluşturulamadı.").
    void close();
    // Moves the closed document onto the target, replacing a file there in
    // one step. Throws AppError with the file system's message.
    void commit();

    const QString& temporaryPath() const;
    const QString& target() const;

private:
    struct State;
    std::unique_ptr<State> d;
};
