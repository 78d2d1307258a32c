/*
 * Builds a print PDF with qpdf from page images that are already compressed. encode turns a vips
 * RGB raster into JPEG or Flate bytes. addImage stores each one as an image XObject whose bytes
 * wait in a spool file, and addPages appends pages that share one content stream and media box and
 * point at that image's resources. close serialises the document through qpdf into a hidden
 * temporary file, and qpdf pulls each image's bytes back from the spool as it goes. commit then
 * renames that file onto the target, while the destructor deletes it unless commit succeeded.
 */
#include "render/PdfWriter.h"

#include "render/JpegEncoder.h"

#include "model/AppError.h"
#include "model/Json.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QUuid>

#include <glib.h>

#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

using vips::VImage;

namespace {

// Every failure in this file is reported with this one message, whatever step failed.
AppError notCreated() { return AppError(QStringLiteral("PDF oluşturulamadı.")); }

// The compressed page images wait in a file until the document is written,
// so an order of many photos does not hold them all in memory.
class Spool final : public QPDFObjectHandle::StreamDataProvider {
public:
    // The file sits in the target's folder; QTemporaryFile replaces the X's with a unique suffix
    // on open and removes the file when the spool is destroyed.
    explicit Spool(const QString& folder) : m_file(folder + QStringLiteral("/.kirimat-XXXXXX")) {}

    bool open() { return m_file.open(); }

    // Records each image as an (offset, length) part under its stream's object id; bytes are only
    // ever appended.
    void add(QPDFObjGen id, const QByteArray& data)
    {
        // The explicit seek to the end is needed because a read in provideStreamData leaves the
        // file position elsewhere.
        const qint64 offset = m_file.size();
        if (!m_file.seek(offset) || m_file.write(data) != data.size())
            throw notCreated();
        m_parts[id] = {offset, data.size()};
    }

    // qpdf calls this while writing, once for each image stream. It copies the recorded bytes in
    // pieces of at most 1 MiB, so a 2.5 MiB image goes out as 1, 1 and 0.5 MiB writes. An unknown
    // id or a short read throws.
    void provideStreamData(QPDFObjGen const& id, Pipeline* out) override
    {
        const auto part = m_parts.find(id);
        if (part == m_parts.end() || !m_file.seek(part->second.first))
            throw notCreated();
        qint64 left = part->second.second;
        while (left > 0) {
            const qint64 got = m_file.read(reinterpret_cast<char*>(m_chunk.data()),
                                           std::min<qint64>(left, qint64(m_chunk.size())));
            if (got <= 0)
                throw notCreated();
            out->write(m_chunk.data(), size_t(got));
            left -= got;
        }
        out->finish();
    }

private:
    QTemporaryFile m_file;
    // One read buffer for every image, not a fresh megabyte each.
    std::vector<unsigned char> m_chunk = std::vector<unsigned char>(1 << 20);
    // Object id to (offset in m_file, byte length).
    std::map<QPDFObjGen, std::pair<qint64, qint64>> m_parts;
};

// qpdf's output into the already created temporary file.
class FileOut final : public Pipeline {
public:
    // A pipeline with no next stage: qpdf writes straight into the file the constructor opened and
    // never touches the target path itself.
    explicit FileOut(QFile& file) : Pipeline("pdf file", nullptr), m_file(file) {}
    void write(unsigned char const* data, size_t len) override
    {
        if (m_file.write(reinterpret_cast<const char*>(data), qint64(len)) != qint64(len))
            throw notCreated();
    }
    void finish() override
    {
        // Only flushes; close() closes the file and checks its error state.
        if (!m_file.flush())
            throw notCreated();
    }

private:
    QFile& m_file;
};

// Fixed notation with four decimals, because PDF numbers have no exponent form; 595.27559 becomes
// "595.2756".
QByteArray number(double v) { return QByteArray::number(v, 'f', 4); }

} // namespace

struct PdfWriter::State {
    QString target;
    // The hidden file beside the target: "." + UUID + ".pdf".
    QString temp;
    QSizeF points;
    QFile file;
    // Shared, because replaceStreamData takes the provider as a shared pointer and each image
    // stream keeps one.
    std::shared_ptr<Spool> spool;
    QPDF pdf;
    QPDFObjectHandle colorSpace;
    QPDFObjectHandle content;
    QPDFObjectHandle mediaBox;
    // The index into this vector is the value addImage returns.
    std::vector<QPDFObjectHandle> resources; // one per image, shared by its pages
    qint64 pages = 0;
    // Set at the start of close; addImage and addPages refuse to work after it.
    bool closed = false;
    // Set only after a successful rename, so the destructor knows whether to leave the temporary
    // file alone.
    bool committed = false;
};

PdfWriter::EncodedImage PdfWriter::encode(const VImage& rgb8, Compression compression)
{
    // An RGBA input keeps its first three bands. Any other band count, or a format that is not
    // 8-bit, is refused.
    VImage rgb = rgb8.bands() > 3 ? rgb8.extract_band(0, VImage::option()->set("n", 3)) : rgb8;
    if (rgb.bands() != 3 || rgb.format() != VIPS_FORMAT_UCHAR)
        throw notCreated();
    // The samples are stored as they are; the PDF says which space they are in.
    rgb = rgb.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));

    EncodedImage out;
    out.width = rgb.width();
    out.height = rgb.height();
    out.compression = compression;
    try {
        if (compression == Compression::jpeg) {
            // JpegEncoder is tried first. When it returns nothing, libvips encodes at the same
            // quality with chroma subsampling off.
            if (std::optional<QByteArray> data = JpegEncoder::encode(rgb, kJpegQuality)) {
                out.data = std::move(*data);
                return out;
            }
            VipsBlob* blob = rgb.jpegsave_buffer(VImage::option()
                                                     ->set("Q", kJpegQuality)
                                                     ->set("subsample_mode", VIPS_FOREIGN_SUBSAMPLE_OFF)
                                                     ->set("strip", true));
            size_t size = 0;
            const void* bytes = vips_blob_get(blob, &size);
            out.data = QByteArray(static_cast<const char*>(bytes), qsizetype(size));
            // The blob's bytes have been copied, so its reference is released.
            vips_area_unref(VIPS_AREA(blob));
        } else {
            size_t size = 0;
            // Interleaved 8-bit RGB: a 4000 × 3000 image is 36,000,000 bytes before deflate. It is
            // freed as soon as the deflater has taken it.
            void* raw = rgb.write_to_memory(&size);
            Pl_Buffer buffer("flate image");
            Pl_Flate flate("flate image", &buffer, Pl_Flate::a_deflate);
            flate.write(static_cast<unsigned char*>(raw), size);
            g_free(raw);
            flate.finish();
            // getBuffer hands the buffer to the caller, and the unique_ptr releases it after the
            // copy.
            const std::unique_ptr<Buffer> result(buffer.getBuffer());
            out.data = QByteArray(reinterpret_cast<const char*>(result->getBuffer()),
                                  qsizetype(result->getSize()));
        }
    } catch (const vips::VError&) {
        throw notCreated();
    }
    return out;
}

PdfWriter::PdfWriter(const QString& target, QSizeF pagePoints, const std::optional<ColorSpace>& profile)
    : d(std::make_unique<State>())
{
    d->target = target;
    d->points = pagePoints;
    const QString folder = QFileInfo(target).absolutePath();
    d->temp = folder + QStringLiteral("/.") + Json::uuidText(QUuid::createUuid())
        + QStringLiteral(".pdf");
    d->file.setFileName(d->temp);
    // NewOnly makes the open fail rather than reuse an existing file of that name.
    if (!d->file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw notCreated();
    d->spool = std::make_shared<Spool>(folder);
    if (!d->spool->open()) {
        d->file.close();
        // The spool failed after the PDF file was created, so that file is removed here.
        QFile::remove(d->temp);
        throw notCreated();
    }

    d->pdf.emptyPDF();
    d->pdf.setSuppressWarnings(true);
    auto info = QPDFObjectHandle::newDictionary();
    info.replaceKey("/Creator", QPDFObjectHandle::newUnicodeString("Kirimat"));
    d->pdf.getTrailer().replaceKey("/Info", d->pdf.makeIndirectObject(info));

    if (profile) {
        const QByteArray& icc = profile->iccData();
        // The profile is embedded once, and this same array is set in every image dictionary. /N
        // is 3 because images always have three bands.
        auto stream = d->pdf.newStream(std::string(icc.constData(), size_t(icc.size())));
        auto dict = stream.getDict();
        dict.replaceKey("/N", QPDFObjectHandle::newInteger(3));
        dict.replaceKey("/Alternate", QPDFObjectHandle::newName("/DeviceRGB"));
        d->colorSpace = QPDFObjectHandle::newArray();
        d->colorSpace.appendItem(QPDFObjectHandle::newName("/ICCBased"));
        d->colorSpace.appendItem(stream);
    } else {
        d->colorSpace = QPDFObjectHandle::newName("/DeviceRGB");
    }

    // Every page draws its image over the whole media box.
    const QByteArray draw = "q\n" + number(pagePoints.width()) + " 0 0 " + number(pagePoints.height())
        + " 0 0 cm\n/Im0 Do\nQ\n";
    // One stream shared by every page. It scales the image's unit square to the page: for A4 at
    // 595.2756 × 841.8898 points it reads "q\n595.2756 0 0 841.8898 0 0 cm\n/Im0 Do\nQ\n".
    d->content = d->pdf.newStream(draw.toStdString());
    d->mediaBox = QPDFObjectHandle::newArray(QPDFObjectHandle::Rectangle(
        0, 0, pagePoints.width(), pagePoints.height()));
}

PdfWriter::~PdfWriter()
{
    // After commit the temporary path no longer exists, because it was renamed onto the target.
    if (d->committed)
        return;
    d->file.close();
    QFile::remove(d->temp);
}

int PdfWriter::addImage(const EncodedImage& image)
{
    // Empty or zero-sized images are refused, and so is any call after close.
    if (d->closed || image.width < 1 || image.height < 1 || image.data.isEmpty())
        throw notCreated();
    auto stream = d->pdf.newStream();
    auto dict = stream.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(image.width));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(image.height));
    dict.replaceKey("/ColorSpace", d->colorSpace);
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    // Smooth scaling when a viewer or printer resamples the page.
    dict.replaceKey("/Interpolate", QPDFObjectHandle::newBool(true));
    const char* filter = image.compression == Compression::jpeg ? "/DCTDecode" : "/FlateDecode";
    // The bytes are supplied later by the spool. The filter tells readers how the stored bytes are
    // compressed, and there are no decode parameters.
    stream.replaceStreamData(d->spool, QPDFObjectHandle::newName(filter),
                             QPDFObjectHandle::newNull());
    d->spool->add(stream.getObjGen(), image.data);

    auto xobjects = QPDFObjectHandle::newDictionary();
    xobjects.replaceKey("/Im0", stream);
    auto resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/XObject", xobjects);
    // Made indirect so that every page of this image refers to one resources object. The image is
    // stored once however many copies are printed.
    d->resources.push_back(d->pdf.makeIndirectObject(resources));
    return int(d->resources.size()) - 1;
}

void PdfWriter::addPages(int image, qint64 count)
{
    // A count of zero or less adds no pages.
    if (d->closed || image < 0 || size_t(image) >= d->resources.size())
        throw notCreated();
    for (qint64 i = 0; i < count; ++i) {
        auto page = QPDFObjectHandle::newDictionary();
        page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        page.replaceKey("/MediaBox", d->mediaBox);
        page.replaceKey("/Resources", d->resources[size_t(image)]);
        page.replaceKey("/Contents", d->content);
        // false appends the page at the end of the document.
        d->pdf.addPage(d->pdf.makeIndirectObject(page), false);
        ++d->pages;
    }
}

qint64 PdfWriter::pageCount() const { return d->pages; }

void PdfWriter::close()
{
    if (d->closed)
        return;
    // Set before writing, so a failed write is never retried and nothing can be added to a
    // half-written file.
    d->closed = true;
    try {
        FileOut out(d->file);
        QPDFWriter writer(d->pdf);
        writer.setOutputPipeline(&out);
        // The images are stored as compressed; only the small page objects
        // are packed into compressed object streams.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.write();
    } catch (const AppError&) {
        d->file.close();
        // Errors from FileOut or Spool already carry the message; any other exception is mapped to
        // it.
        throw;
    } catch (const std::exception&) {
        d->file.close();
        throw notCreated();
    }
    d->file.close();
    // Checked after closing, so a failed final flush is caught too.
    if (d->file.error() != QFileDevice::NoError)
        throw notCreated();
}

void PdfWriter::commit()
{
    // Does nothing if close has already run. A failure here leaves committed false, so the
    // destructor removes the file.
    close();
    std::error_code error;
    // rename() replaces an existing target in one step.
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(d->temp).toStdString()),
                            std::filesystem::path(QFile::encodeName(d->target).toStdString()), error);
    if (error)
        throw AppError(QString::fromLocal8Bit(error.message().c_str()));
    d->committed = true;
}

const QString& PdfWriter::temporaryPath() const { return d->temp; }
const QString& PdfWriter::target() const { return d->target; }
