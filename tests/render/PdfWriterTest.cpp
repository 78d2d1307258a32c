// The PDF writer on its own: the hidden temporary file, nothing left behind
// without a commit, and both ways of storing page images read back alike.
#include "PageFixtures.h"

#include "model/AppError.h"
#include "render/PdfWriter.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QDir>
#include <QPdfDocument>
#include <QRegularExpression>
#include <QTemporaryDir>

using vips::VImage;

namespace {

// Lists every entry in the folder, hidden and system files and subfolders included, skipping only
// . and ..; the tests use it to show that nothing is left behind.
QStringList everything(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs
                                  | QDir::NoDotAndDotDot);
}

TEST(PdfWriter, WritesBesideTheTargetUnderAHiddenNameAndMovesIntoPlace)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("baskı.pdf"));
    const VImage page = pf::quarters(300, 200);
    {
        // The writer creates its temporary file as soon as it is constructed, so the file already
        // exists before any page is added.
        PdfWriter pdf(target, QSizeF(300, 200));
        const QString temp = QFileInfo(pdf.temporaryPath()).fileName();
        // The temporary name must be a leading dot, an uppercase UUID in 8-4-4-4-12 hex groups,
        // and .pdf; the dot hides it on Unix-like systems.
        EXPECT_TRUE(QRegularExpression(QStringLiteral(
                        "^\\.[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\.pdf$"))
                        .match(temp)
                        .hasMatch())
            << temp.toStdString();
        // The temporary file sits in the target's own folder, so putting it in place never crosses
        // to another file system.
        EXPECT_EQ(QFileInfo(pdf.temporaryPath()).absolutePath(), QFileInfo(target).absolutePath());
        EXPECT_TRUE(QFileInfo::exists(pdf.temporaryPath()));
        // One encoded image is added once and then placed on two pages.
        pdf.addPages(pdf.addImage(PdfWriter::encode(page)), 2);
        // close() finishes the file but does not publish it: the target must still be absent.
        pdf.close();
        EXPECT_FALSE(QFileInfo::exists(target));
        // Never committed: the destructor takes everything away.
    }
    // After an uncommitted writer goes out of scope, the folder must be empty, with neither the
    // temporary file nor the target.
    EXPECT_TRUE(everything(dir.path()).isEmpty()) << everything(dir.path()).join(", ").toStdString();

    PdfWriter pdf(target, QSizeF(300, 200));
    pdf.addPages(pdf.addImage(PdfWriter::encode(page)), 2);
    // After commit the folder holds only the target under its non-ASCII name, so no temporary file
    // is left beside it.
    pdf.commit();
    EXPECT_EQ(pdf.pageCount(), 2);
    EXPECT_EQ(everything(dir.path()), QStringList{QStringLiteral("baskı.pdf")});
}

TEST(PdfWriter, JpegAndFlateImagesReadBackAlike)
{
    QTemporaryDir dir;
    const VImage page = pf::quarters(600, 400, 20);
    struct Stored {
        PdfWriter::Compression compression;
        std::string filter;
    };
    std::vector<QImage> shown;
    // Each compression must show up as its PDF filter name; the name without its leading slash
    // also names the output file, e.g. DCTDecode.pdf.
    for (const Stored& s : {Stored{PdfWriter::Compression::jpeg, "/DCTDecode"},
                            Stored{PdfWriter::Compression::flate, "/FlateDecode"}}) {
        const QString target = dir.filePath(QString::fromStdString(s.filter.substr(1)) + ".pdf");
        PdfWriter pdf(target, QSizeF(300, 200));
        pdf.addPages(pdf.addImage(PdfWriter::encode(page, s.compression)), 1);
        pdf.commit();

        QPDF q;
        q.processFile(target.toUtf8().constData());
        // qpdf follows the first page's /Resources, then /XObject, then /Im0, so the writer is
        // expected to name its first image Im0.
        QPDFObjectHandle image = QPDFPageDocumentHelper(q).getAllPages()[0].getObjectHandle().getKey(
            "/Resources").getKey("/XObject").getKey("/Im0");
        EXPECT_EQ(image.getDict().getKey("/Filter").getName(), s.filter);
        // /Interpolate must be true in both storage modes.
        EXPECT_TRUE(image.getDict().getKey("/Interpolate").getBoolValue());

        QPdfDocument doc;
        ASSERT_EQ(doc.load(target), QPdfDocument::Error::None);
        EXPECT_EQ(doc.pagePointSize(0), QSizeF(300, 200));
        // Rendering at 300 × 200 pixels gives one pixel per point of the 300 × 200 page.
        shown.push_back(doc.render(0, QSize(300, 200)));
    }
    for (const QImage& image : shown) {
        // Both renders are checked in the same regions; the thin strip at the left edge gets a
        // wider allowance, 12 against 6.
        EXPECT_TRUE(pf::looks(image, {30, 30, 40, 40}, pf::red, 6));
        EXPECT_TRUE(pf::looks(image, {230, 130, 40, 40}, pf::yellow, 6));
        EXPECT_TRUE(pf::looks(image, {1, 50, 3, 100}, pf::cyan, 12));
    }
    // The two renders' overall means must lie within 2 of each other, so JPEG storage may not
    // shift the page's colour noticeably.
    EXPECT_LE(pf::distance(pf::mean(shown[0]), pf::mean(shown[1])), 2);
}

TEST(PdfWriter, AFolderThatDoesNotExistIsRefused)
{
    QTemporaryDir dir;
    try {
        // The subfolder is never created, so the constructor must throw an AppError.
        PdfWriter pdf(dir.filePath(QStringLiteral("yok/a.pdf")), QSizeF(100, 100));
        // Reached only when construction wrongly succeeds.
        ADD_FAILURE() << "created";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("PDF oluşturulamadı."));
    }
    // A failed construction must leave nothing behind, not even the missing subfolder.
    EXPECT_TRUE(everything(dir.path()).isEmpty());
}

} // namespace
