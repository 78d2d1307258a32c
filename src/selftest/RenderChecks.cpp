/*
 * Checks the renderer's PDF output, colour corrections and photo rotation against the run's
 * archive order, store and base geometry. pdfChecks writes the order to a PDF, checks its page
 * count and page size, and draws its first page into a white bitmap the size of the page in
 * points. It compares that bitmap's average colour with a 72 dpi preview of the same photo. It
 * then checks that a failed write leaves the earlier PDF intact. colourChecks renders the page at
 * 40 dpi with one correction at a time and compares average colours with the uncorrected render.
 * Without run.geometry, the checks that need a raster are reported as failed and the rest still
 * run.
 */
#include "selftest/RenderChecks.h"

#include "app/SettingsPackage.h"
#include "model/AppError.h"
#include "render/Renderer.h"
#include "store/Sha256.h"
#include "store/Storage.h"

#include <QColorSpace>
#include <QDir>
#include <QPainter>
#include <QPdfDocument>

#include <cmath>
#include <cstdlib>
#include <exception>
#include <functional>

namespace SelfTest {

namespace {

// 152 × 102 mm at 72 points per inch.
constexpr double kPageW = 430.8661417322835;
// 102 mm / 25.4 × 72 points.
constexpr double kPageH = 289.1338582677165;

const QString kPagesTitle = QStringLiteral("iki kopya tam iki PDF sayfası üretir");
const QString kReadTitle = QStringLiteral("PDF sayfası okunur");
const QString kSameAreaTitle =
    QStringLiteral("baskı PDF'i yatay önizlemeyle aynı alanı doldurur; küçük dikey görüntüye dönüşmez");

// Each channel of the two averages may differ by at most `levels`.
bool close(const Avg& a, const Avg& b, int levels)
{
    return std::abs(a.r - b.r) <= levels && std::abs(a.g - b.g) <= levels && std::abs(a.b - b.b) <= levels;
}

// Pages of the PDF at `path`; none when it does not open.
std::optional<int> pageCount(const QString& path)
{
    QPdfDocument doc;
    if (doc.load(path) != QPdfDocument::Error::None)
        return std::nullopt;
    return doc.pageCount();
}

// Leaves the test PDF and a JPEG of its first page where the caller asked.
void keepOutput(const QString& folder, const QString& pdf, const QImage& page)
{
    // Creates the folder and any missing parents, and throws when this fails.
    if (!QDir().mkpath(folder))
        throw AppError(fileError(folder, QStringLiteral("klasör oluşturulamadı")));
    const QDir out(folder);
    // Copies the PDF's bytes unchanged under a fixed name.
    SettingsPackage::writeFile(out.filePath(QStringLiteral("10x15-yatay-baski.pdf")), SettingsPackage::readFile(pdf));
    Renderer::shared().writeJPEG(page, out.filePath(QStringLiteral("10x15-yatay-baski.jpg")), 72);
}

// Steps 2 to 6 on the opened PDF: its first page against the preview raster.
void pageChecks(const Run& run, QPdfDocument& doc, const QString& pdf)
{
    if (doc.pageCount() < 1) {
        check(false, kReadTitle);
        return;
    }
    // The page size must match 152 × 102 mm to within half a point on each side.
    const QSizeF box = doc.pagePointSize(0);
    check(std::abs(box.width() - kPageW) < 0.5 && std::abs(box.height() - kPageH) < 0.5,
          QStringLiteral("PDF sayfası tam 152 × 102 mm"));

    // Rounds the page to 431 × 289 pixels, which at 72 dpi matches the preview size of a 152 × 102
    // mm page.
    const QSize size(int(std::lround(box.width())), int(std::lround(box.height())));
    QImage bitmap(size, QImage::Format_RGBA8888_Premultiplied);
    if (bitmap.isNull()) {
        check(false, QStringLiteral("PDF baskı test bağlamı oluşturulur"));
        return;
    }
    // White shows through wherever the drawn page leaves transparent areas.
    bitmap.setColorSpace(QColorSpace::SRgb);
    bitmap.fill(Qt::white);
    // The page drawn over the whole bitmap, stretched if it had to be.
    const QImage drawn = doc.render(0, size);

    if (!run.geometry) {
        check(false, kSameAreaTitle);
        return;
    }
    // The preview is rendered at 72 dpi, so it has the same pixel size as the bitmap, and their
    // averages compare like for like.
    const QImage preview =
        Renderer::shared().renderPage(run.photo, run.archiveOrder.photos.at(0), run.base, *run.geometry, 72);
    if (drawn.isNull()) {
        check(false, QStringLiteral("PDF baskı rasteri oluşturulur"));
        return;
    }
    {
        QPainter painter(&bitmap);
        painter.drawImage(QRect(QPoint(0, 0), size), drawn);
    }
    // The printed page must be landscape and within 2 levels per channel of the preview, which a
    // small portrait image drawn on white would not be.
    check(bitmap.width() > bitmap.height() && close(avg(bitmap), avg(preview), 2), kSameAreaTitle);

    // When KIRI_TEST_OUTPUT is set, the PDF and the compared bitmap are kept there.
    const QString output = qEnvironmentVariable("KIRI_TEST_OUTPUT");
    if (!output.isEmpty())
        keepOutput(output, pdf, bitmap);
}

void pdfChecks(const Run& run)
{
    const QString pdf = run.path(QStringLiteral("test.pdf"));
    // The archive order has two copies of one photo, so two pages are expected.
    const qint64 pages = Renderer::shared().writePDF(run.archiveOrder, *run.store, pdf);
    {
        // The document is closed at the end of this block, before the same path is written again
        // below.
        QPdfDocument doc;
        const bool opened = doc.load(pdf) == QPdfDocument::Error::None;
        check(pages == 2 && opened && doc.pageCount() == 2, kPagesTitle);
        if (opened)
            pageChecks(run, doc, pdf);
        else
            check(false, kReadTitle);
    }

    Order missing = run.archiveOrder;
    // An asset that is not in the store must make the write throw.
    missing.photos[0].asset = QStringLiteral("yok.jpg");
    bool threw = false;
    try {
        Renderer::shared().writePDF(missing, *run.store, pdf);
    } catch (const std::exception&) {
        threw = true;
    }
    // The file at the same path must still open with its two pages, so a failed write does not
    // leave a broken file.
    check(threw && pageCount(pdf) == 2, QStringLiteral("eksik kaynak baskıyı durdurur, önceki PDF bozulmaz"));
}

void turnChecks(const Run& run)
{
    QList<int> turns;
    for (int rotation : {0, 90, 180, 270}) {
        Adjustments a;
        a.rotation = rotation;
        // Each rotation is checked on a 1200 × 1800 portrait photo for a 152 × 102 page, expecting
        // 1, 2, 3 and then 0 turns, one more for each 90° step.
        turns << Renderer::turns(1200, 1800, QSizeF(152, 102), run.base, a);
    }
    check(turns == QList<int>{1, 2, 3, 0}, QStringLiteral("her 90° tık fotoğrafı 90° döndürür (180° atlamaz)"));
}

const QString kYellowTitle = QStringLiteral("Y+ maviyi artırır (sarı baskınlığı azalır)");
const QString kDensityTitle = QStringLiteral("D+ koyulaştırır");
const QString kBrightTitle = QStringLiteral("parlaklık ayarı baskıya ulaşır");
const QString kAutoTitle = QStringLiteral("otomatik düzeltme %0 etkide nötr");
const QString kSepiaTitle = QStringLiteral("sepya sıcak ton verir");
const QString kGreyTitle = QStringLiteral("siyah beyaz nötr gri verir");

void colourChecks(const Run& run)
{
    // The rotation check needs only run.base, so it still runs while the raster checks are marked
    // failed.
    if (!run.geometry) {
        // Without the base layout there is no raster to compare.
        for (const QString& title : {kYellowTitle, kDensityTitle, kBrightTitle, kAutoTitle})
            check(false, title);
        turnChecks(run);
        for (const QString& title : {kSepiaTitle, kGreyTitle})
            check(false, title);
        return;
    }

    const PhotoItem neutral{.asset = run.asset, .originalName = QStringLiteral("x"), .copies = 1};
    // Every render starts from the same neutral photo, so only the one changed correction differs
    // from the base.
    const auto rasterAvg = [&](const std::function<void(Adjustments&)>& change) {
        PhotoItem photo = neutral;
        change(photo.adjustments);
        return avg(Renderer::shared().renderPage(run.photo, photo, run.base, *run.geometry, 40));
    };

    const Avg base = rasterAvg([](Adjustments&) {});

    const Avg yellow = rasterAvg([](Adjustments& a) { a.y = 10; });
    // Each threshold of 3 levels keeps rendering noise from passing as an effect.
    check(yellow.b > base.b + 3, kYellowTitle);

    const Avg dense = rasterAvg([](Adjustments& a) { a.d = 5; });
    check(dense.l() < base.l() - 3, kDensityTitle);

    const Avg bright = rasterAvg([](Adjustments& a) { a.brightness = 0.6; });
    check(bright.l() > base.l() + 3, kBrightTitle);

    const Avg autoZero = rasterAvg([](Adjustments& a) {
        a.isAuto = true;
        a.autoStrength = 0;
    });
    // Auto correction at zero strength must give exactly the same average as no correction.
    check(autoZero == base, kAutoTitle);

    turnChecks(run);

    const Avg sepia = rasterAvg([](Adjustments& a) { a.setTone(2); });
    // Tone 2 must give a warm result, with red more than 8 levels above blue.
    check(sepia.r > sepia.b + 8, kSepiaTitle);

    const Avg grey = rasterAvg([](Adjustments& a) { a.setTone(1); });
    // Tone 1 must give grey, with red and blue within 2 levels of each other.
    check(std::abs(grey.r - grey.b) <= 2, kGreyTitle);
}

} // namespace

// pdfChecks and colourChecks both need run.store and run.archiveOrder from the archive checks.
void renderChecks(const Run& run)
{
    pdfChecks(run);
    colourChecks(run);
}

} // namespace SelfTest
