/*
 * Tests pure helpers of the preset screens. PresetColumns filters presets and formats each cell by
 * column title, TariffRows proposes the next tier and package rows, and SliderFormats and
 * CorrectionSummary turn adjustment values into text. Locale-sensitive cases run inside
 * forEachLocale, so the same expected texts, decimal commas included, must hold under every locale
 * it sets.
 */
#include "ui/presets/CorrectionSummary.h"
#include "ui/presets/PresetColumns.h"
#include "ui/controls/SliderFormats.h"
#include "ui/presets/TariffRows.h"

#include "Locales.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Every helper-built preset uses 102x152 paper; only id, name, paper type and favourite vary.
Preset named(qint64 id, const QString& name, const QString& media = QStringLiteral("Glossy"), bool fav = false)
{
    Preset p{id, name, 102, 152};
    p.media = media;
    p.favorite = fav;
    return p;
}

QStringList names(const QList<Preset>& list)
{
    QStringList out;
    for (const Preset& p : list)
        out << p.name;
    return out;
}

} // namespace

// The filter combines the favourite flag, an exact paper type ("All" means any) and a search that
// folds case and Turkish letters. Matches keep the input order.
TEST(PresetColumnsTest, FilterFoldsTurkishAndKeepsStoredOrder)
{
    const QList<Preset> presets{named(1, QStringLiteral("Vesikalık Işıltı"), QStringLiteral("Luster"), true),
                                named(2, QStringLiteral("10x15 Parlak")),
                                named(3, QStringLiteral("Biyometrik şablon"), QStringLiteral("luster")),
                                named(4, QStringLiteral("Kare 15 "), QStringLiteral("Matte"), true)};
    struct Case {
        bool fav;
        QString media;
        QString search;
        QStringList expected;
    };
    const Case cases[] = {
        {false, QStringLiteral("All"), QString(), {QStringLiteral("Vesikalık Işıltı"), QStringLiteral("10x15 Parlak"),
                                                   QStringLiteral("Biyometrik şablon"), QStringLiteral("Kare 15 ")}},
        {false, QStringLiteral("All"), QStringLiteral("VESIKALIK ISILTI"), {QStringLiteral("Vesikalık Işıltı")}},
        {false, QStringLiteral("All"), QStringLiteral("SABLON"), {QStringLiteral("Biyometrik şablon")}},
        {false, QStringLiteral("All"), QStringLiteral("ışıl"), {QStringLiteral("Vesikalık Işıltı")}},
        // The search is taken as typed: a trailing blank must be in the name.
        {false, QStringLiteral("All"), QStringLiteral("KARE 15 "), {QStringLiteral("Kare 15 ")}},
        {false, QStringLiteral("All"), QStringLiteral("parlak "), {}},
        // Paper types match exactly: "luster" is no Luster.
        {false, QStringLiteral("Luster"), QString(), {QStringLiteral("Vesikalık Işıltı")}},
        {true, QStringLiteral("All"), QString(), {QStringLiteral("Vesikalık Işıltı"), QStringLiteral("Kare 15 ")}},
        {true, QStringLiteral("Matte"), QStringLiteral("kare"), {QStringLiteral("Kare 15 ")}},
        {false, QStringLiteral("Glossy"), QStringLiteral("yok"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search.toStdString() + " / " + c.media.toStdString());
        EXPECT_EQ(names(PresetColumns::filter(presets, c.fav, c.media, c.search)), c.expected);
    }
}

TEST(PresetColumnsTest, CellTexts)
{
    // In the base preset, -1 borders print as -1 and 2.5 as "2,5", joined by "; ". A price of 12.5
    // shows two decimals with the passed currency suffix. Any package turns the sale cell into
    // "paket", and a zero, negative or NaN price shows "0". Auto Color reads "Açık" when either
    // initial.isAuto or autoCorrect is set. A template layout overrides the layout name.
    forEachLocale([] {
        Preset p{7, QStringLiteral("Biyometrik 5x6"), 50, 60};
        p.favorite = true;
        p.quality = 0;
        p.media = QStringLiteral("glossy");
        p.left = -1;
        p.top = 2.5;
        p.right = 0;
        p.bottom = -1;
        p.price = 12.5;
        const QString tl = QStringLiteral("₺");
        struct Case {
            QString title;
            std::function<void(Preset&)> change;
            QString expected;
        };
        const Case cases[] = {
            {QStringLiteral("★"), {}, QStringLiteral("★")},
            {QStringLiteral("★"), [](Preset& q) { q.favorite = false; }, QString()},
            {QStringLiteral("No."), {}, QStringLiteral("7")},
            {QStringLiteral("Preset Name"), {}, QStringLiteral("Biyometrik 5x6")},
            {QStringLiteral("Printer"), {}, QStringLiteral("SL-D700")},
            {QStringLiteral("Paper Width"), {}, QStringLiteral("50")},
            {QStringLiteral("Paper Length"), [](Preset& q) { q.height = 152.4; }, QStringLiteral("152,4")},
            {QStringLiteral("Paper Type"), {}, QStringLiteral("glossy")},
            {QStringLiteral("Print Mode"), {}, QStringLiteral("Standard")},
            {QStringLiteral("Print Mode"), [](Preset& q) { q.quality = 2; }, QStringLiteral("Quality")},
            {QStringLiteral("Border L / T / R / B"), {}, QStringLiteral("-1; 2,5; 0; -1")},
            {QStringLiteral("Layout"), {}, QStringLiteral("Crop")},
            {QStringLiteral("Layout"), [](Preset& q) { q.layout = QStringLiteral("fit"); }, QStringLiteral("fit")},
            {QStringLiteral("Layout"), [](Preset& q) { q.isTemplate = true; }, QStringLiteral("Şablon")},
            {QStringLiteral("Auto Color"), {}, QStringLiteral("—")},
            {QStringLiteral("Auto Color"), [](Preset& q) { q.initial.isAuto = true; }, QStringLiteral("Açık")},
            {QStringLiteral("Auto Color"), [](Preset& q) { q.autoCorrect = true; }, QStringLiteral("Açık")},
            {QStringLiteral("Satış"), {}, QStringLiteral("12,50 ₺")},
            {QStringLiteral("Satış"), [](Preset& q) { q.packages.append(PackagePrice{.photos = 4, .total = 100}); },
             QStringLiteral("paket")},
            {QStringLiteral("Satış"), [](Preset& q) { q.price = 0; }, QStringLiteral("0")},
            {QStringLiteral("Satış"), [](Preset& q) { q.price = -3; }, QStringLiteral("0")},
            {QStringLiteral("Satış"), [](Preset& q) { q.price = std::numeric_limits<double>::quiet_NaN(); },
             QStringLiteral("0")},
        };
        for (const Case& c : cases) {
            Preset q = p;
            // Cases with an empty change test the base preset as it is; calling an empty
            // std::function would throw.
            if (c.change)
                c.change(q);
            EXPECT_EQ(PresetColumns::cell(c.title, q, tl), c.expected) << c.title.toStdString();
        }
    });
}

TEST(PresetColumnsTest, SaleColumnOnlyWithPricing)
{
    const QList<PCol> off = PresetColumns::visible(false);
    const QList<PCol> on = PresetColumns::visible(true);
    ASSERT_EQ(off.size(), 11);
    ASSERT_EQ(on.size(), 12);
    EXPECT_EQ(off.last().title, QStringLiteral("Auto Color"));
    EXPECT_EQ(on.last().title, QStringLiteral("Satış"));
    // Summing the twelve widths gives 988, of which the last 80 belong to the sale column that
    // only pricing adds.
    int width = 0;
    for (const PCol& c : on)
        width += c.width;
    EXPECT_EQ(width, 26 + 36 + 200 + 66 + 82 + 86 + 80 + 76 + 124 + 60 + 72 + 80);
    EXPECT_TRUE(PresetColumns::leading(QStringLiteral("Preset Name")));
    EXPECT_FALSE(PresetColumns::leading(QStringLiteral("No.")));
}

TEST(PresetColumnsTest, TariffRowSteps)
{
    struct Case {
        QList<qint64> tiers;
        double price;
        qint64 expectedTier;
        QList<qint64> packages;
        qint64 perSheet;
        qint64 expectedPackage;
    };
    // Worked tiers: no tiers gives 10, and otherwise the largest minQty plus 10 ({50, 10} gives
    // 60), priced at the preset price. Packages: the largest photo count plus photosPerSheet, or
    // photosPerSheet when there are none ({4} with 4 per sheet gives 8). A per-sheet value of 0
    // steps by 1, so {1, 2} gives 3. New packages total 0.
    const Case cases[] = {
        {{}, 2.5, 10, {}, 4, 4},
        {{10}, 2.5, 20, {4}, 4, 8},
        {{50, 10}, 12.5, 60, {}, 1, 1},
        {{5, 30}, 0, 40, {2, 4}, 2, 6},
        {{}, 1, 10, {1, 2}, 0, 3},
    };
    for (const Case& c : cases) {
        Preset p{1, QStringLiteral("P"), 102, 152};
        p.price = c.price;
        p.photosPerSheet = c.perSheet;
        for (qint64 q : c.tiers)
            p.tiers.append(PriceTier{.minQty = q, .unitPrice = 1});
        for (qint64 n : c.packages)
            p.packages.append(PackagePrice{.photos = n, .total = 10});
        const PriceTier t = TariffRows::nextTier(p);
        EXPECT_EQ(t.minQty, c.expectedTier);
        EXPECT_EQ(t.unitPrice, c.price);
        const PackagePrice k = TariffRows::nextPackage(p);
        EXPECT_EQ(k.photos, c.expectedPackage);
        EXPECT_EQ(k.total, 0);
    }
    Preset p{1, QStringLiteral("P"), 102, 152};
    // The button counts tier rows as "toplu" and package rows as "paket".
    EXPECT_EQ(TariffRows::buttonText(p), QStringLiteral("Fiyat tarifesi… (0 toplu · 0 paket)"));
    p.tiers = {PriceTier{.minQty = 10}, PriceTier{.minQty = 20}};
    p.packages = {PackagePrice{.photos = 4}};
    EXPECT_EQ(TariffRows::buttonText(p), QStringLiteral("Fiyat tarifesi… (2 toplu · 1 paket)"));
}

TEST(PresetColumnsTest, SliderFormatsAndSummary)
{
    forEachLocale([] {
        struct Case {
            QString (*format)(double);
            double value;
            QString expected;
        };
        // hundreds scales by 100 (-0.05 gives -5), tens by 10, and percent by 100 with a % sign.
        const Case cases[] = {
            {SliderFormats::whole, 3, QStringLiteral("3")},
            {SliderFormats::whole, -2, QStringLiteral("-2")},
            {SliderFormats::hundreds, 0.25, QStringLiteral("25")},
            {SliderFormats::hundreds, -0.05, QStringLiteral("-5")},
            {SliderFormats::percent, 0.7, QStringLiteral("70%")},
            {SliderFormats::percent, 0, QStringLiteral("0%")},
            {SliderFormats::percent, 0.35, QStringLiteral("35%")},
            {SliderFormats::tens, 0.3, QStringLiteral("3")},
            {SliderFormats::tens, 1, QStringLiteral("10")},
        };
        for (const Case& c : cases)
            EXPECT_EQ(c.format(c.value), c.expected) << c.value;

        // Unset Y/M/C/D show as N and set ones carry a sign. Sharpness is cut toward zero: 3.9
        // shows 3 and -1.5 shows -1. Auto reads 70% when on and "—" when off.
        Adjustments a;
        EXPECT_EQ(CorrectionSummary::summary(a), QStringLiteral("Y:N M:N C:N D:N Sharpness:0"));
        a.y = 2;
        a.m = -1;
        a.d = 3;
        a.sharpness = 3.9;
        EXPECT_EQ(CorrectionSummary::summary(a), QStringLiteral("Y:+2 M:-1 C:N D:+3 Sharpness:3"));
        a.sharpness = -1.5;
        EXPECT_TRUE(CorrectionSummary::summary(a).endsWith(QStringLiteral("Sharpness:-1")));
        EXPECT_EQ(CorrectionSummary::autoText(a), QStringLiteral("Auto —"));
        a.isAuto = true;
        EXPECT_EQ(CorrectionSummary::autoText(a), QStringLiteral("Auto 70%"));
    });
}
