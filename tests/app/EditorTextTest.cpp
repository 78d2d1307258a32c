// The editor's texts and sums for the worked examples of the order editor.

#include "app/CopyColor.h"
#include "app/EditorText.h"
#include "printer/PrinterProfile.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Builds the order each case starts from: id 0000000042 and a 102 × 152 preset named 10x15.
// `shape` edits the preset before any photo is added. Every photo shares the asset a.jpg and the
// given copies, so 3 photos of 2 copies make 6 prints.
Order orderWith(int photos, qint64 copies, const std::function<void(Preset&)>& shape = {})
{
    Order o{.id = QStringLiteral("0000000042"), .preset = Preset{1, QStringLiteral("10x15"), 102, 152}};
    if (shape)
        shape(o.preset);
    for (int i = 0; i < photos; ++i)
        o.photos.append(PhotoItem{.asset = QStringLiteral("a.jpg"), .copies = copies});
    return o;
}

QString lastLine(const QString& text) { return text.split(QLatin1Char('\n')).last(); }

TEST(EditorText, QuickPrices)
{
    struct Row {
        const char* name;
        Order order;
        QList<double> expected;
    };
    // Builds a shape that adds n packages, where package i holds i × 10 photos for i × 100; n = 5
    // gives 10→100 up to 50→500.
    const auto packages = [](int n) {
        return [n](Preset& p) {
            for (int i = 1; i <= n; ++i)
                p.packages.append(PackagePrice{.photos = i * 10, .total = i * 100.0});
        };
    };
    // The expected quick prices follow from the rows. 3 photos × 2 copies × 10 gives 60. With no
    // photos the list still holds the sheet price 5. Tiers are not used, so 20 copies at 10 give
    // 200 even though a 10+ tier at 6 exists. Of five package totals, only the first four appear.
    // A preset with tiers but no price yields an empty list.
    const QList<Row> rows{
        {"per sheet", orderWith(3, 2, [](Preset& p) { p.price = 10; }), {60}},
        {"no photos", orderWith(0, 1, [](Preset& p) { p.price = 5; }), {5}},
        {"tiers not applied", orderWith(1, 20, [](Preset& p) {
             p.price = 10;
             p.tiers = {PriceTier{.minQty = 10, .unitPrice = 6}};
         }), {200}},
        {"five packages", orderWith(1, 1, packages(5)), {100, 200, 300, 400}},
        {"no price", orderWith(2, 1, [](Preset& p) { p.tiers = {PriceTier{.minQty = 5, .unitPrice = 4}}; }), {}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(EditorText::quickPrices(row.order), row.expected) << row.name;
}

TEST(EditorText, TariffText)
{
    struct Row {
        const char* name;
        Order order;
        QString first;
        QString last;
    };
    // A manual price of 100 less a discount of 20 gives the 80 total. The copy below has a manual
    // price of 10 with the same discount, and its total is expected to be 0 rather than negative.
    Order manual = orderWith(3, 2, [](Preset& p) { p.price = 10; });
    manual.manualPrice = 100;
    manual.discount = 20;
    Order below = manual;
    below.manualPrice = 10;
    // One photo of 3 copies at 2 photos a sheet counts 6 photos, which matches neither the 2 nor
    // the 4 package.
    Order packaged = orderWith(1, 3, [](Preset& p) {
        p.packages = {PackagePrice{.photos = 2, .total = 50}, PackagePrice{.photos = 4, .total = 80.5}};
        p.photosPerSheet = 2;
    });
    // Amounts use a decimal comma and show two decimals only when there is a fraction, so 12.5
    // reads 12,50 and 10 reads 10. Tiers follow the sheet price as 10+ and 50+ in ascending order.
    const QList<Row> rows{
        {"per sheet", orderWith(3, 2, [](Preset& p) { p.price = 10; }), "Satış / sayfa: 10 ₺",
         "Kâğıt/ink maliyeti: 0 ₺ · Tutar: 60 ₺"},
        {"manual less discount", manual, "Satış / sayfa: 10 ₺", "Kâğıt/ink maliyeti: 0 ₺ · Tutar: 80 ₺"},
        {"discount above manual", below, "Satış / sayfa: 10 ₺", "Kâğıt/ink maliyeti: 0 ₺ · Tutar: 0 ₺"},
        {"tiers", orderWith(1, 1, [](Preset& p) {
             p.price = 12.5;
             p.cost = 2;
             p.tiers = {PriceTier{.minQty = 10, .unitPrice = 10}, PriceTier{.minQty = 50, .unitPrice = 8}};
         }),
         "Satış / sayfa: 12,50 ₺ · Toplu: 10+ → 10 ₺, 50+ → 8 ₺", "Kâğıt/ink maliyeti: 2 ₺ · Tutar: 12,50 ₺"},
        {"no price", orderWith(2, 1, [](Preset& p) { p.tiers = {PriceTier{.minQty = 5, .unitPrice = 4}}; }),
         "Bu preset için fiyat girilmemiş (Settings → Edit Preset). Müşteri fiyatını elle yazabilirsiniz.",
         QString()},
        {"packages", packaged, "Paket tarifesi: 2 adet 50 ₺ · 4 adet 80,50 ₺", QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString text = EditorText::tariffText(row.order, QStringLiteral("₺"));
        EXPECT_EQ(text.split(QLatin1Char('\n')).first(), row.first);
        if (!row.last.isEmpty()) {
            EXPECT_EQ(lastLine(text), row.last);
        }
    }

    const QString packText = EditorText::tariffText(packaged, QStringLiteral("₺"));
    // The package text has three lines: the package list, the note on photos per print, and the
    // cost line.
    ASSERT_EQ(packText.split(QLatin1Char('\n')).size(), 3);
    EXPECT_EQ(packText.split(QLatin1Char('\n'))[1],
              QStringLiteral("Bir baskı: 2 fotoğraf. Her dosyanın toplam fotoğraf adedi ayrı paket olarak hesaplanır; "
                             "tarife dışındaki adetler için müşteri fiyatı girin."));
    // 3 copies at 2 a sheet make 6 photos: no package, so the note ends the line.
    EXPECT_TRUE(lastLine(packText).startsWith(QStringLiteral("Kâğıt/ink maliyeti: 0 ₺ · ")));
    EXPECT_FALSE(lastLine(packText).contains(QStringLiteral("Tutar")));
}

TEST(EditorText, CorrectionAndOrderLines)
{
    // Only the first photo's adjustments reach the correction text; the second photo's y of -9
    // never shows.
    Order o = orderWith(2, 1, [](Preset& p) { p.sharpness = 1; });
    Adjustments& a = o.photos[0].adjustments;
    a.y = 2;
    a.c = -1;
    a.sharpness = 0.8;
    a.isAuto = true;
    a.autoStrength = 0.7;
    o.photos[1].adjustments.y = -9;
    // Nonzero channels carry their sign and unset ones show N. An auto strength of 0.7 is written
    // as 70%, and the sharpness figure comes out as a whole number.
    EXPECT_EQ(EditorText::correctionText(o), QStringLiteral("Y:+2  M:N  C:-1  D:N  Sharpness:1  · Oto 70%"));
    a.isAuto = false;
    o.preset.sharpness = 0;
    a.sharpness = -1.5;
    EXPECT_EQ(EditorText::correctionText(o), QStringLiteral("Y:+2  M:N  C:-1  D:N  Sharpness:-1"));
    EXPECT_EQ(EditorText::correctionText(orderWith(0, 1)), QString());

    // Quality 2 is expected to read Quality and 1 to read Standard. The 101.6 width prints as
    // 101,6, and paperText puts the media name in parentheses.
    Order q = orderWith(0, 1, [](Preset& p) { p.quality = 2; p.media = QStringLiteral("Luster"); p.width = 101.6; });
    EXPECT_EQ(EditorText::orderText(q),
              QStringLiteral("0000000042  ·  101,6 × 152 mm  ·  Photo Paper<Luster>  ·  Quality"));
    EXPECT_EQ(EditorText::paperText(q.preset), QStringLiteral("101,6 × 152 mm · İnci (Luster)"));
    q.preset.quality = 1;
    EXPECT_TRUE(EditorText::orderText(q).endsWith(QStringLiteral("Standard")));
}

TEST(EditorText, FitLine)
{
    const PrinterProfile roll{QStringLiteral("D700"), QString(), PrinterKind::epsonD700, {}};
    const PrinterProfile sheet{QStringLiteral("Ofis"), QStringLiteral("Canon Pixma"), PrinterKind::sheet, {}};
    const PaperSize a4{QStringLiteral("A4"), QStringLiteral("A4"), 210, 297};
    const PaperSize small{QStringLiteral("A6"), QStringLiteral("A6"), 105, 148};

    // 200 × 300 with autoRotate off fits neither the 152 mm roll nor the sheet printer when no
    // paper is set.
    Order wide = orderWith(1, 1, [](Preset& p) { p.width = 200; p.height = 300; p.autoRotate = false; });
    Order onA4 = orderWith(1, 1);
    onA4.paper = a4;
    // 150 × 200 is larger than A6's 105 × 148 both ways, so it misfits once that paper is set,
    // even with the roll printer.
    Order onA6 = orderWith(1, 1, [](Preset& p) { p.width = 150; p.height = 200; });
    onA6.paper = small;
    Order across = orderWith(1, 1, [](Preset& p) { p.width = 152; p.height = 102; });

    struct Row {
        const char* name;
        Order order;
        PrinterProfile profile;
        QString text;
        bool fits;
    };
    // The last row's default 102 × 152 preset is turned so its 152 side spans the roll. That gives
    // the same 102 mm cut as the across row, plus the automatic 90° note.
    const QList<Row> rows{
        {"roll misfit", wide, roll, "Bu preset 152 mm ruloya uymuyor", false},
        {"sheet printer misfit", wide, sheet, "Bu preset seçili kâğıda sığmıyor", false},
        {"paper misfit", onA6, roll, "Bu preset seçili kâğıda sığmıyor", false},
        {"paper", onA4, sheet, sheet.title() + " · A4 (210 × 297 mm) · fotoğraf kâğıda ortalanır", true},
        {"roll", across, roll, "152 mm rulo eni × 102 mm kesim", true},
        {"roll turned", orderWith(1, 1), roll, "152 mm rulo eni × 102 mm kesim · Otomatik 90°", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const EditorText::Fit fit = EditorText::fitText(row.order, row.profile);
        EXPECT_EQ(fit.text, row.text);
        EXPECT_EQ(fit.fits, row.fits);
    }
}

TEST(EditorText, PagesAndSummary)
{
    // pageCount rounds up, so 7 items at 6 a page gives 2. Zero items still give one page. With
    // zero per page, 3 items give 3 pages.
    EXPECT_EQ(EditorText::pageCount(7, 6), 2);
    EXPECT_EQ(EditorText::pageCount(0, 4), 1);
    EXPECT_EQ(EditorText::pageCount(3, 0), 3);
    // pageCounter takes a zero-based page, shows it one-based and clamps it to the count, so index
    // 5 of 2 reads 2 / 2.
    EXPECT_EQ(EditorText::pageCounter(0, 2), QStringLiteral("1 / 2"));
    EXPECT_EQ(EditorText::pageCounter(5, 2), QStringLiteral("2 / 2"));

    Order o = orderWith(1, 1);
    // Without a paper the summary names the 152 mm roll. With a paper it shows the paper's second
    // field, not its first.
    EXPECT_EQ(EditorText::summary(o), QStringLiteral("10x15 · Rulo 152 mm"));
    o.paper = PaperSize{QStringLiteral("A4"), QStringLiteral("A4 Parlak"), 210, 297};
    EXPECT_EQ(EditorText::summary(o), QStringLiteral("10x15 · Kâğıt A4 Parlak"));

    // Only these four states are editable; rendering, submitted, paused, completed and cancelled
    // are not.
    for (OrderState s : {OrderState::draft, OrderState::ready, OrderState::failed, OrderState::uncertain})
        EXPECT_TRUE(EditorText::editable(s));
    for (OrderState s : {OrderState::rendering, OrderState::submitted, OrderState::paused, OrderState::completed,
                         OrderState::cancelled})
        EXPECT_FALSE(EditorText::editable(s));
}

TEST(CopyColor, TakesColourKeepsFraming)
{
    Adjustments from;
    from.y = 3; from.m = -2; from.c = 1; from.d = 4;
    from.brightness = 0.2; from.contrast = -0.1; from.saturation = 0.5; from.sharpness = 2;
    from.blackWhite = true; from.sepia = true; from.isAuto = true; from.autoStrength = 0.3;
    from.mode = QStringLiteral("night"); from.level = 2; from.noise = 0.4; from.smoothSkin = 0.6;
    from.rotation = 90; from.zoom = 3; from.offsetX = 0.5; from.offsetY = -0.5; from.fit = true;
    from.isTemplate = true; from.straighten = 4;

    Adjustments into;
    into.rotation = 270; into.zoom = 2; into.offsetX = -0.2; into.offsetY = 0.1; into.straighten = -3;

    // The result equals `from` except for the framing. Rotation, zoom, offsets and straighten come
    // from `into`, while fit and isTemplate come out false, as in `into`, even though `from` sets
    // both to true.
    Adjustments expected = from;
    expected.rotation = 270; expected.zoom = 2; expected.offsetX = -0.2; expected.offsetY = 0.1;
    expected.fit = false; expected.isTemplate = false; expected.straighten = -3;
    EXPECT_EQ(copyColor(from, into), expected);
}

TEST(EditorText, AddingPhotos)
{
    // A done count above the total is clamped, so 41 of 40 reads 40 / 40. A zero total drops the
    // counter.
    const struct {
        qint64 done, total;
        const char* text;
    } rows[] = {{0, 0, "Fotoğraflar ekleniyor…"},
                {0, 40, "Fotoğraflar ekleniyor… 0 / 40"},
                {12, 40, "Fotoğraflar ekleniyor… 12 / 40"},
                {41, 40, "Fotoğraflar ekleniyor… 40 / 40"}};
    for (const auto& row : rows)
        EXPECT_EQ(EditorText::adding(row.done, row.total), QString::fromUtf8(row.text)) << row.done << "/" << row.total;
}

} // namespace
