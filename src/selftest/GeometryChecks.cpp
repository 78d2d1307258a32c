/*
 * Checks print layout on a 152 mm roll and on sheet paper, the choice of driver page sizes and
 * CUPS options, and printer model recognition. rollChecks must run first, because it sets run.base
 * and run.geometry, which ppdChecks and paperChecks read. Layouts go through the local layout
 * helper, which turns any exception into an empty result, so an expected refusal is checked as an
 * empty optional. ppdSample gives a fixed D1000-style PPD text; an extra check reads a real PPD
 * only when KIRI_TEST_PPD names a readable file.
 */
#include "selftest/GeometryChecks.h"

#include "model/PaperSize.h"
#include "printer/CUPS.h"
#include "printer/PPD.h"
#include "printer/PrintGeometry.h"
#include "printer/PrinterKind.h"

#include <QFile>
#include <QStringList>

#include <cmath>
#include <exception>
#include <limits>

namespace SelfTest {

namespace {

// The roll width in millimetres that every layout here is made for.
constexpr double kRoll = 152;

// A refused layout is an expected outcome here, not an error of the run.
std::optional<PrintGeometry> layout(const Preset& preset, const std::optional<PaperSize>& paper = std::nullopt)
{
    try {
        return PrintGeometry::make(preset, kRoll, paper);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

Preset preset(qint64 id, const QString& name, double width, double height)
{
    return Preset{id, name, width, height};
}

void setBorders(Preset& p, double left, double top, double right, double bottom)
{
    p.left = left;
    p.top = top;
    p.right = right;
    p.bottom = bottom;
}

bool near(double a, double b, double tolerance)
{
    // The difference must be strictly below the tolerance.
    return std::abs(a - b) < tolerance;
}

const QList<PaperSize>& papers()
{
    // Two sheet sizes in millimetres: a borderless 101.6 × 152.4 and an A4 with margins of 3, 3, 3
    // and 5.
    static const QList<PaperSize> list{
        PaperSize{QStringLiteral("4x6.Borderless"), QStringLiteral("10x15 kenarsız"), 101.6, 152.4, 0, 0, 0, 0, true,
                  false},
        PaperSize{QStringLiteral("A4"), QStringLiteral("A4"), 210, 297, 3, 3, 3, 5, false, false},
    };
    return list;
}

void ppdChecks(const Run& run)
{
    // Only called when run.geometry holds a value, so the dereference is guarded by the caller.
    const PrintGeometry& g = *run.geometry;
    // In the sample, the borderless landscape size is EP6x4LabRoll and the bordered one is
    // EP6x4LabRoll.LRoll; the boolean picks between them.
    check(PPD::rollPageSize(g, true, ppdSample()) == QStringLiteral("EP6x4LabRoll"),
          QStringLiteral("D1000: 152 mm rulo için yatay 6×4 tanımı seçilir; dikey 4×6 seçilmez"));
    check(PPD::rollPageSize(g, false, ppdSample()) == QStringLiteral("EP6x4LabRoll.LRoll"),
          QStringLiteral("kenarlı ve kenarsız rulo tanımları ayrı seçilir"));
    // 288 × 432 points is the same paper turned portrait (101.6 × 152.4 mm), and must not be taken
    // for the landscape 152 mm roll page.
    const QString portraitRoll =
        QStringLiteral("*PaperDimension EPKG/102 x 152 mm (Roll Paper): \"288 432\"");
    check(!PPD::rollPageSize(g, true, portraitRoll).has_value(),
          QStringLiteral("ters rulo eni/kesim boyu aynı kâğıt sayılmaz"));

    const QStringList options =
        CUPS::jobOptions(QStringLiteral("KIRI_SELF_TEST"), run.base, g, true, ppdSample());
    check(options.contains(QStringLiteral("PageSize=EP6x4LabRoll")) &&
              options.contains(QStringLiteral("media=EP6x4LabRoll")),
          QStringLiteral("D1000'e genel Custom yerine sürücünün yatay rulo ölçüsü gönderilir"));
    // These options keep CUPS from rotating, scaling or splitting a page that is already laid out
    // landscape.
    check(options.contains(QStringLiteral("orientation-requested=3")) &&
              options.contains(QStringLiteral("print-scaling=none")) &&
              options.contains(QStringLiteral("number-up=1")) && options.contains(QStringLiteral("scaling=100")),
          QStringLiteral("hazır yatay PDF ikinci kez döndürülmez, küçültülmez ve çoklu sayfaya bölünmez"));

    // Without the variable, or when the file cannot be opened or read fully, the real-driver check
    // is skipped rather than failed.
    const QString realPPD = qEnvironmentVariable("KIRI_TEST_PPD");
    if (realPPD.isEmpty())
        return;
    QFile file(realPPD);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return;
    check(PPD::rollPageSize(g, true, QString::fromLatin1(bytes)) == QStringLiteral("EP6x4LabRoll"),
          QStringLiteral("Epson'un gerçek D1000 sürücüsündeki yatay 6×4 ölçüsü eşleşir"));
}

} // namespace

QString ppdSample()
{
    // The first line is the portrait EPKG size; the others are landscape sizes under different
    // names and kinds of roll or feed.
    return QStringList{
        QStringLiteral("*PaperDimension EPKG/102 x 152 mm (Roll Paper - Borderless (Auto Expand)): \"288 432\""),
        QStringLiteral("*PaperDimension EP6x4LabRoll.LRoll/152 x 102 mm (Roll Paper): \"432 288\""),
        QStringLiteral("*PaperDimension EP6x4LabRoll/152 x 102 mm (Roll Paper - Borderless (Auto Expand)): "
                       "\"432 288\""),
        QStringLiteral("*PaperDimension EP6x4LabRoll.PRollNMgnRet/152 x 102 mm (Roll Paper - Borderless "
                       "(Retain Size)): \"441.6 297.6\""),
        QStringLiteral("*PaperDimension SHEET/152 x 102 mm (Manual Feed): \"432 288\""),
    }
        .join(QLatin1Char('\n'));
}

void rollChecks(Run& run)
{
    // The base preset is 102 × 152 mm with all four borders at -1, and later checks reuse it.
    run.base = preset(1, QStringLiteral("10x15 Biyometrik"), 102, 152);
    setBorders(run.base, -1, -1, -1, -1);
    run.geometry = layout(run.base);
    const std::optional<PrintGeometry>& g = run.geometry;
    // A 102 × 152 portrait preset on a 152 mm roll must come out as a rotated 152 × 102 page.
    check(g && near(g->pageW, 152, 1e-6) && near(g->pageH, 102, 1e-6) && g->rotated,
          QStringLiteral("102×152 preset 152 mm ruloda 152×102 yatay basılır"));

    if (g)
        ppdChecks(run);

    const std::optional<PrintGeometry> square = layout(preset(2, QStringLiteral("15x15"), 152, 152));
    check(square && !square->rotated, QStringLiteral("kare sayfa döndürülmez"));

    // A 203 mm square cannot fit across a 152 mm roll.
    check(!layout(preset(3, QStringLiteral("20x20"), 203, 203)),
          QStringLiteral("203 mm preset 152 mm ruloda reddedilir"));

    Preset pola = preset(4, QStringLiteral("Pola"), 152, 90);
    // A right border of 57 mm must survive the layout unchanged.
    setBorders(pola, 5, 5, 57, 5);
    const std::optional<PrintGeometry> polaGeometry = layout(pola);
    check(polaGeometry && near(polaGeometry->right, 57, 1e-6), QStringLiteral("pola kenarları korunur"));

    Preset bad = preset(5, QStringLiteral("kötü"), 152, 102);
    bad.left = -50;
    check(!layout(bad), QStringLiteral("sınırsız eksi kenar reddedilir"));

    // A NaN width must be refused, not laid out.
    check(!layout(preset(6, QStringLiteral("nan"), std::numeric_limits<double>::quiet_NaN(), 102)),
          QStringLiteral("geçersiz ölçü güvenle reddedilir"));
}

void paperChecks(const Run& run)
{
    const std::optional<PaperSize> forBase = PPD::best(run.base, papers());
    check(forBase && forBase->name == QStringLiteral("4x6.Borderless"),
          QStringLiteral("10x15 kenarsız preset 4x6 kenarsız kâğıdı seçer"));

    Preset p13x18 = preset(9, QStringLiteral("13x18"), 127, 178);
    setBorders(p13x18, 0, 0, 0, 0);
    const std::optional<PaperSize> forThirteen = PPD::best(p13x18, papers());
    check(forThirteen && forThirteen->name == QStringLiteral("A4"),
          QStringLiteral("13x18 preset kenarlı A4'e ortalanır"));

    // 13 × 18 on A4 is centred: (210 − 127) / 2 = 41.5 mm on the left.
    if (const std::optional<PrintGeometry> onA4 = layout(p13x18, papers().at(1)))
        check(near(onA4->pageW, 210, 0.1) && near(onA4->pageH, 297, 0.1) && near(onA4->left, 41.5, 0.1),
              QStringLiteral("A4'te 13x18 ortalanır (kenar 41,5 mm)"));
    else
        check(false, QStringLiteral("A4 geometrisi"));

    // 203 × 305 mm is larger than the 101.6 × 152.4 borderless sheet, so the layout must be
    // refused.
    check(!layout(preset(10, QStringLiteral("20x30"), 203, 305), papers().at(0)),
          QStringLiteral("kâğıda sığmayan preset reddedilir"));

    struct Case {
        QString makeModel;
        QString device;
        PrinterKind expected;
    };
    // Detection is tried from the make and model alone, or from the device URI alone; a
    // non-matching model falls back to sheet.
    const QList<Case> cases{
        {QStringLiteral("EPSON SL-D800 Series"), QString(), PrinterKind::epsonD800},
        {QString(), QStringLiteral("usb://EPSON/SL-D1000"), PrinterKind::epsonD1000},
        {QStringLiteral("EPSON SL-D500"), QString(), PrinterKind::epsonD500},
        {QStringLiteral("FUJIFILM Frontier DE100"), QString(), PrinterKind::fujiDE100},
        {QStringLiteral("Canon G3010 series"), QString(), PrinterKind::sheet},
    };
    bool all = true;
    for (const Case& c : cases)
        all = all && PrinterKind::detect(c.makeModel, c.device, QString()) == c.expected;
    check(all, QStringLiteral("yazıcı modelleri otomatik tanınır"));
}

} // namespace SelfTest
