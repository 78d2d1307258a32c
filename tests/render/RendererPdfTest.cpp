// The print PDF of an order: one page per copy sharing one image per photo,
// the checks before any file exists, the safe replacement of the target,
// cancellation, and the file read back with Qt PDF and qpdf.
#include "PageFixtures.h"

#include "model/AppError.h"
#include "model/Order.h"
#include "render/ColorSpace.h"
#include "store/Storage.h"

#include <lcms2.h>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <QDir>
#include <QFile>
#include <QPdfDocument>
#include <QThread>
#include <QTemporaryDir>

#include <algorithm>
#include <set>

using vips::VImage;

namespace {

// Each test gets a fresh store under root holding two imported photos and a separate, empty output
// folder, so files() sees only what writing the PDF leaves beside the target and never the store's
// own files.
class RendererPdf : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        ASSERT_TRUE(out.isValid());
        storage = std::make_unique<Storage>(root.filePath(QStringLiteral("Arşiv.nosync")));
        // Two small camera-like photos in the store.
        const QString a = root.filePath(QStringLiteral("a.jpg"));
        const QString b = root.filePath(QStringLiteral("b.jpg"));
        // The first photo has the four coloured quarters and edge stripes, so its layout can be
        // checked on a page; the second is one flat colour in portrait shape, so a mean colour is
        // enough to recognise its pages.
        pf::saveJPEG(pf::quarters(300, 200, 10), a);
        pf::saveJPEG(pf::solid(200, 300, {40, 120, 200}).copy(VImage::option()->set(
                         "interpretation", VIPS_INTERPRETATION_sRGB)),
                     b);
        // importAsset returns the asset name that order() later puts into each PhotoItem and that
        // assetURL turns back into a path.
        assetA = storage->importAsset(a);
        assetB = storage->importAsset(b);
        target = out.filePath(QStringLiteral("siparis.pdf"));
    }

    // A 10 × 15 order on the 152 mm roll: pages 152 × 102 mm, turned.
    Order order(const QList<std::pair<QString, qint64>>& photos) const
    {
        // Copies pass through unchanged, zero and negative included, so the tests can see how
        // writing treats them; n is pre-incremented, so the second photo is named foto-2.jpg, as
        // the missing-photo message expects.
        Order o{.id = QStringLiteral("0000000042"),
                .preset = Preset{.id = 1, .name = QStringLiteral("10x15"), .width = 102, .height = 152}};
        o.rollWidth = 152;
        int n = 0;
        for (const auto& [asset, copies] : photos) {
            PhotoItem p{.asset = asset,
                        .originalName = QStringLiteral("foto-%1.jpg").arg(++n),
                        .copies = copies};
            o.photos.append(p);
        }
        return o;
    }

    qint64 write(const Order& o, const std::function<bool()>& cancelled = {},
                 const std::optional<ColorSpace>& space = std::nullopt) const
    {
        // The returned count is compared with the total of copies throughout, so it is the number
        // of pages written.
        return Renderer::shared().writePDF(o, *storage, target, space, cancelled);
    }

    // Turns an AppError into its message and success into "(written)", so one table row compares
    // either outcome as a single string.
    QString failure(const Order& o, const std::function<bool()>& cancelled = {}) const
    {
        try {
            write(o, cancelled);
        } catch (const AppError& e) {
            return e.message();
        }
        return QStringLiteral("(written)");
    }

    // Everything in the output folder, hidden files included.
    QStringList files() const
    {
        // Hidden, system and folder entries are listed too, so a temporary file or folder left
        // next to the target, whatever its kind, makes a comparison fail.
        return QDir(out.path()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs
                                          | QDir::NoDotAndDotDot);
    }

    QTemporaryDir root;
    QTemporaryDir out;
    std::unique_ptr<Storage> storage;
    QString assetA, assetB, target;
};

// Object numbers of the images drawn by each page, and the image of page 0.
struct PdfFacts {
    // One entry per page in page order: its size is the page count, and a set built from it counts
    // the distinct images.
    std::vector<QPDFObjGen> images;
    QPDFObjectHandle firstImage;
    std::string creator;
};

// Reads the XObject named /Im0 from each page's resources with qpdf. The caller owns the QPDF, so
// that firstImage stays usable after this returns.
PdfFacts facts(QPDF& pdf, const QString& path)
{
    pdf.processFile(path.toUtf8().constData());
    PdfFacts f;
    for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        QPDFObjectHandle image = page.getObjectHandle().getKey("/Resources").getKey("/XObject").getKey("/Im0");
        f.images.push_back(image.getObjGen());
        if (!f.firstImage.isInitialized())
            f.firstImage = image;
    }
    f.creator = pdf.getTrailer().getKey("/Info").getKey("/Creator").getUTF8Value();
    return f;
}

TEST_F(RendererPdf, CopiesAreIdenticalPagesSharingOneImage)
{
    ASSERT_EQ(write(order({{assetA, 3}})), 3);
    EXPECT_EQ(files(), QStringList{QStringLiteral("siparis.pdf")});

    QPDF pdf;
    PdfFacts f = facts(pdf, target);
    ASSERT_EQ(f.images.size(), 3u);
    // All three pages point at one object number, so the JPEG is stored once however many copies
    // there are.
    EXPECT_EQ(std::set<QPDFObjGen>(f.images.begin(), f.images.end()).size(), 1u);
    EXPECT_EQ(f.creator, "Kirimat");
    // The raster of 152 × 102 mm at 360 dpi, as JPEG.
    QPDFObjectHandle dict = f.firstImage.getDict();
    // 152 mm at 360 dpi is 152 / 25.4 × 360 = 2154.3, giving 2154; 102 mm gives 1445.7, giving
    // 1446.
    EXPECT_EQ(dict.getKey("/Width").getIntValue(), 2154);
    EXPECT_EQ(dict.getKey("/Height").getIntValue(), 1446);
    EXPECT_EQ(dict.getKey("/Filter").getName(), "/DCTDecode");
    EXPECT_EQ(dict.getKey("/ColorSpace").getName(), "/DeviceRGB");

    QPdfDocument doc;
    ASSERT_EQ(doc.load(target), QPdfDocument::Error::None);
    ASSERT_EQ(doc.pageCount(), 3);
    for (int i = 0; i < 3; ++i) {
        // 152 mm is 152 / 25.4 × 72 = 430.87 points and 102 mm is 289.13 points: the page size
        // carries the millimetres exactly, not the rounded pixel count.
        EXPECT_NEAR(doc.pagePointSize(i).width(), 430.87, 0.01);
        EXPECT_NEAR(doc.pagePointSize(i).height(), 289.13, 0.01);
    }
    EXPECT_TRUE(pf::sameBytes(doc.render(0, QSize(215, 145)), doc.render(2, QSize(215, 145))));
}

TEST_F(RendererPdf, PagesShowTheRenderedPhoto)
{
    const Order o = order({{assetA, 1}, {assetB, 2}});
    ASSERT_EQ(write(o), 3);
    QPdfDocument doc;
    ASSERT_EQ(doc.load(target), QPdfDocument::Error::None);
    // The same geometry writing uses, rendered straight from the store: page 0 is photo 0 and
    // pages 1 and 2 are the two copies of photo 1.
    const PrintGeometry g = PrintGeometry::make(o.preset, o.rollWidth, o.paper);
    for (const auto& [page, photo] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 1}}) {
        SCOPED_TRACE(page);
        const QImage expected = Renderer::shared().renderPage(
            storage->assetURL(o.photos[photo].asset), o.photos[photo], o.preset, g, printDPI);
        ASSERT_EQ(expected.size(), QSize(2154, 1446));
        // Rendered at about one pixel per point; comparing means leaves room for the JPEG
        // compression in the PDF.
        const QImage shown = doc.render(page, QSize(431, 289));
        EXPECT_LE(pf::distance(pf::mean(shown), pf::mean(expected)), 3)
            << pf::text(pf::mean(shown)) << " vs " << pf::text(pf::mean(expected));
        // The photo's layout survives, not only its average: the quarters of
        // the first photo turned onto the landscape page.
        if (photo == 0) {
            // The expected page is reduced to the shown size so each probe rectangle covers the
            // same part of both images.
            const QImage small = expected.scaled(431, 289, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            for (const QRect& r : {QRect(50, 50, 60, 40), QRect(320, 50, 60, 40), QRect(50, 200, 60, 40),
                                   QRect(320, 200, 60, 40)})
                EXPECT_TRUE(pf::looks(shown, r, pf::mean(small, r), 6));
        }
    }
}

TEST_F(RendererPdf, PhotosWithoutCopiesAreSkippedAndNotRead)
{
    // The photo between the two has no file in the store: it must not be read.
    Order o = order({{assetA, 1}, {QStringLiteral("yok.jpg"), 0}, {QStringLiteral("eksi.jpg"), -2},
                     {assetB, 2}});
    // The missing yok.jpg would fail if read, so success proves that photos with zero or negative
    // copies are skipped before reading; 1 + 2 copies give 3 pages.
    ASSERT_EQ(write(o), 3);
    EXPECT_EQ(o.totalSheets(), 3);
    QPDF pdf;
    PdfFacts f = facts(pdf, target);
    ASSERT_EQ(f.images.size(), 3u);
    // Page 0 draws photo A's image; pages 1 and 2 share photo B's.
    EXPECT_NE(f.images[0], f.images[1]);
    EXPECT_EQ(f.images[1], f.images[2]);
}

TEST_F(RendererPdf, CountsAreCheckedBeforeAnyFileExists)
{
    struct Row {
        QList<std::pair<QString, qint64>> photos;
        QString message;
    };
    const QString tooMany = QStringLiteral("Bir siparişte en fazla 5000 baskı olabilir.");
    const QString none = QStringLiteral("Basılacak adet yok.");
    // 2500 + 2501 = 5001 is refused like a single 5001, and a missing photo with 5001 copies gives
    // the count message, not the missing-file one, so the totals are checked before any photo is
    // read.
    const Row rows[] = {
        {{{assetA, 5001}}, tooMany},
        {{{assetA, 2500}, {assetB, 2501}}, tooMany},
        {{{QStringLiteral("yok.jpg"), 5001}}, tooMany},
        {{{assetA, 0}, {assetB, 0}}, none},
        {{{assetA, -3}}, none},
        {{}, none},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.message.toStdString());
        EXPECT_EQ(failure(order(row.photos)), row.message);
        // Neither the target nor any temporary file may be left after a refused order.
        EXPECT_TRUE(files().isEmpty()) << files().join(", ").toStdString();
    }
}

TEST_F(RendererPdf, FiveThousandCopiesShareOneImage)
{
    // The one-copy file is the baseline: the 4999 extra pages may add fewer than 40 bytes each on
    // average.
    ASSERT_EQ(write(order({{assetA, 1}})), 1);
    const qint64 one = QFileInfo(target).size();
    ASSERT_EQ(write(order({{assetA, 5000}})), 5000);
    const qint64 many = QFileInfo(target).size();
    QPDF pdf;
    PdfFacts f = facts(pdf, target);
    ASSERT_EQ(f.images.size(), 5000u);
    EXPECT_EQ(std::set<QPDFObjGen>(f.images.begin(), f.images.end()).size(), 1u);
    // The pages themselves are a few bytes each.
    EXPECT_LT(many - one, 5000 * 40) << one << " → " << many;
}

TEST_F(RendererPdf, ALongOrderNeedsNoMoreMemoryThanAShortOne)
{
    // vips keeps the pixel buffers a thread used for each picture even after
    // the picture is gone; a print thread that kept them would need more
    // memory with every photo it renders. One photo throughout, so that
    // the short order already has as many at once as the long one can.
    const int atOnce = std::clamp(QThread::idealThreadCount(), 1, 8);
    QList<std::pair<QString, qint64>> photos;
    for (int i = 0; i < atOnce; ++i)
        photos.append({assetB, 1});
    ASSERT_EQ(write(order(photos)), atOnce);
    // The high-water mark only rises, so the short order sets the baseline and the long order may
    // lift it by less than a quarter.
    const double shortOrder = double(vips_tracked_get_mem_highwater());
    for (int i = 0; i < 3; ++i)
        photos += photos.mid(0, atOnce);
    ASSERT_EQ(write(order(photos)), 4 * atOnce);
    const double longOrder = double(vips_tracked_get_mem_highwater());
    EXPECT_LT(longOrder, shortOrder * 1.25) << shortOrder / 1e6 << " MB → " << longOrder / 1e6 << " MB";
}

TEST_F(RendererPdf, AMissingPhotoLeavesTheOldTargetAndNoTemporaryFile)
{
    {
        // The old target's bytes must survive a failed write unchanged.
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("eski dosya");
    }
    const Order o = order({{assetA, 2}, {QStringLiteral("silinmis.jpg"), 1}, {assetB, 1}});
    // The message names the photo by its original name, not by the asset name missing from the
    // store.
    EXPECT_EQ(failure(o), QStringLiteral("foto-2.jpg arşivde bulunamadı; baskı gönderilmedi."));
    EXPECT_EQ(files(), QStringList{QStringLiteral("siparis.pdf")});
    QFile old(target);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("eski dosya"));

    // A photo file that is there but broken fails the same way, with its reading error.
    const QString broken = storage->assetURL(QStringLiteral("bozuk.jpg"));
    QFile b(broken);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write("JPEG değil");
    b.close();
    Order withBroken = order({{assetA, 1}, {QStringLiteral("bozuk.jpg"), 1}});
    // The reading error names the file itself and still leaves the old target alone.
    EXPECT_EQ(failure(withBroken), QStringLiteral("bozuk.jpg okunamadı veya desteklenmeyen biçim."));
    EXPECT_EQ(files(), QStringList{QStringLiteral("siparis.pdf")});
}

TEST_F(RendererPdf, CancellingDiscardsTheFile)
{
    struct Row {
        int trueFromCall; // the test answers true from this call on
        QString result;
    };
    // Two photos: the test is asked before each and once after the last page.
    const Row rows[] = {
        {1, QStringLiteral("Hazırlık durduruldu.")},
        {2, QStringLiteral("Hazırlık durduruldu.")},
        {3, QStringLiteral("Hazırlık durduruldu.")}, // stopped while the last photo rendered
        {4, QStringLiteral("(written)")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.trueFromCall);
        QFile::remove(target);
        int calls = 0;
        // The callback counts each question and answers true from the row's call on: with two
        // photos it is asked before each photo and once after the last page.
        const QString result = failure(order({{assetA, 2}, {assetB, 1}}), [&] {
            return ++calls >= row.trueFromCall;
        });
        EXPECT_EQ(result, row.result);
        // Asking stops at the first true answer, so calls is min(trueFromCall, 3); in the last row
        // all three answers are false.
        EXPECT_EQ(calls, std::min(row.trueFromCall, 3));
        // Any cancellation leaves no file; the removal at the top of the loop gives each row an
        // empty folder.
        EXPECT_EQ(files(), row.trueFromCall == 4 ? QStringList{QStringLiteral("siparis.pdf")} : QStringList{});
    }
}

TEST_F(RendererPdf, AnExistingTargetIsReplaced)
{
    // A four-page file first, then a two-page order: two pages read back show the target was
    // replaced, and no second file remains.
    ASSERT_EQ(write(order({{assetA, 4}})), 4);
    const Order o = order({{assetB, 1}, {assetA, 1}});
    EXPECT_EQ(write(o), o.totalSheets());
    QPdfDocument doc;
    ASSERT_EQ(doc.load(target), QPdfDocument::Error::None);
    EXPECT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(files(), QStringList{QStringLiteral("siparis.pdf")});
}

TEST_F(RendererPdf, ATargetFolderThatCannotTakeTheFileIsRefused)
{
    // The folder yok does not exist, so the target cannot be created; nothing may appear in the
    // output folder either.
    const QString nowhere = out.filePath(QStringLiteral("yok/siparis.pdf"));
    try {
        Renderer::shared().writePDF(order({{assetA, 1}}), *storage, nowhere);
        ADD_FAILURE() << "written";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("PDF oluşturulamadı."));
    }
    EXPECT_TRUE(files().isEmpty());
}

TEST_F(RendererPdf, GeometryErrorsPassThrough)
{
    Order o = order({{assetA, 1}});
    // 203 mm exceeds the 152 mm roll in both directions; the geometry's own message comes through
    // unchanged and before any file is made.
    o.preset.width = 203;
    o.preset.height = 203;
    EXPECT_EQ(failure(o), QStringLiteral("10x15 (203 mm) 152 mm ruloya uymuyor. Uygun rulo seçin veya "
                                         "fiziksel ruloyu değiştirin."));
    EXPECT_TRUE(files().isEmpty());
}


TEST_F(RendererPdf, TheOutputProfileIsEmbeddedWithThePageImages)
{
    const std::optional<ColorSpace> space = ColorSpace::fromData(pf::linearProfileData());
    ASSERT_TRUE(space);
    ASSERT_EQ(write(order({{assetA, 1}, {assetB, 1}}), {}, space), 2);
    QPDF pdf;
    PdfFacts f = facts(pdf, target);
    // With an output profile the image's colour space is an array of /ICCBased and a stream
    // instead of /DeviceRGB; /N 3 is three components.
    QPDFObjectHandle cs = f.firstImage.getDict().getKey("/ColorSpace");
    ASSERT_TRUE(cs.isArray());
    EXPECT_EQ(cs.getArrayItem(0).getName(), "/ICCBased");
    QPDFObjectHandle icc = cs.getArrayItem(1);
    EXPECT_EQ(icc.getDict().getKey("/N").getIntValue(), 3);
    const std::shared_ptr<Buffer> data = icc.getStreamData();
    // The embedded stream holds exactly the profile's bytes.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(data->getBuffer()), qsizetype(data->getSize())),
              space->iccData());

    // A viewer converts the profile's samples back: the page looks as the sRGB page does.
    const Order o = order({{assetB, 1}});
    // The reference is rendered with no profile, in sRGB; the PDF's page 1 is the same photo B in
    // linear samples, and a viewer converting them back must land within 4 of it.
    const QImage srgb = Renderer::shared().renderPage(
        storage->assetURL(assetB), o.photos[0], o.preset,
        PrintGeometry::make(o.preset, o.rollWidth, o.paper), printDPI);
    QPdfDocument doc;
    ASSERT_EQ(doc.load(target), QPdfDocument::Error::None);
    EXPECT_LE(pf::distance(pf::mean(doc.render(1, QSize(431, 289))), pf::mean(srgb)), 4);
}

TEST_F(RendererPdf, OneJpegOfAPageStoresItsResolution)
{
    const Order o = order({{assetA, 1}});
    // Rendered at 72 dpi to stay small; writeJPEG still records 360 dpi, whatever the pixel count.
    const QImage page = Renderer::shared().renderPage(storage->assetURL(assetA), o.photos[0], o.preset,
                                                      PrintGeometry::make(o.preset, 152), 72);
    const QString jpeg = out.filePath(QStringLiteral("sayfa.jpg"));
    Renderer::shared().writeJPEG(page, jpeg, 360);
    const VImage back = VImage::new_from_file(jpeg.toUtf8().constData());
    EXPECT_EQ(back.width(), page.width());
    EXPECT_EQ(back.height(), page.height());
    // vips keeps resolution in pixels per millimetre, so × 25.4 gives dots per inch.
    EXPECT_NEAR(back.xres() * 25.4, 360, 0.01);
    EXPECT_NEAR(back.yres() * 25.4, 360, 0.01);
    QImage read(jpeg);
    // Qt reads dots per metre: 360 / 0.0254 ≈ 14173.
    EXPECT_NEAR(read.dotsPerMeterX(), 360 / 0.0254, 1);
    EXPECT_LE(pf::distance(pf::mean(read), pf::mean(page)), 2);
    EXPECT_EQ(files(), QStringList{QStringLiteral("sayfa.jpg")});

    try {
        // A missing folder makes the write fail with writeJPEG's own message.
        Renderer::shared().writeJPEG(page, out.filePath(QStringLiteral("yok/sayfa.jpg")), 360);
        ADD_FAILURE() << "written";
    } catch (const AppError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("JPEG yazılamadı."));
    }
}

} // namespace
