/*
 * Checks the pricing rules in Pricing. unitPrice picks a per-sheet unit price from the tiers.
 * compute turns an order into sale, gross, cost, a priced flag and a note, trying a manual price
 * first, then the package tariff, then sheets × unit price. apply writes only sale, cost and
 * priced back onto the order. validate returns the message of the first broken tariff rule. Small
 * builders assemble presets, tiers, packages and orders, and each table of cases runs in a loop
 * that names the case in every failure.
 */
#include "model/Order.h"
#include "model/Pricing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// NaN and infinity feed the cases where prices, costs, discounts and manual prices must be passed
// over, clamped or rejected.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Builds a preset with a fixed id, name and size, varying only price and cost. Both default to 0,
// which compute treats as unpriced when no package tariff is set.
Preset preset(double price = 0, double cost = 0)
{
    Preset p;
    p.id = 1;
    p.name = QStringLiteral("10x15 Parlak");
    p.width = 102;
    p.height = 152;
    p.price = price;
    p.cost = cost;
    return p;
}

PriceTier tier(qint64 minQty, double unit)
{
    PriceTier t;
    t.minQty = minQty;
    t.unitPrice = unit;
    return t;
}

PackagePrice package(qint64 photos, double total)
{
    PackagePrice p;
    p.photos = photos;
    p.total = total;
    return p;
}

PhotoItem photo(const QString& name, qint64 copies)
{
    PhotoItem p;
    p.asset = name;
    p.originalName = name;
    p.copies = copies;
    return p;
}

// Names the photos Foto-1.jpg, Foto-2.jpg and so on, in the order of the copies list, so compute's
// notes can be matched by name. An empty list gives an order with no photos.
Order order(const Preset& p, QList<qint64> copies)
{
    Order o;
    o.id = QStringLiteral("0000000042");
    o.preset = p;
    int n = 0;
    for (qint64 c : copies)
        o.photos.append(photo(QStringLiteral("Foto-%1.jpg").arg(++n), c));
    return o;
}

// Tier 50 applies from 50 sheets up, and of the two tiers at 50 the first listed (1.5) wins over
// 1.2. Below 10 sheets, including 0 and negative counts, the preset's own price 3 is used.
TEST(Pricing, UnitPriceTakesTheLargestQualifyingTierFirstOfEquals)
{
    Preset p = preset(3);
    p.tiers = {tier(10, 2.0), tier(50, 1.5), tier(50, 1.2)};
    struct Case { qint64 sheets; double unit; };
    for (const Case c : {Case{60, 1.5}, Case{50, 1.5}, Case{49, 2.0}, Case{10, 2.0}, Case{9, 3}, Case{0, 3}, Case{-4, 3}})
        EXPECT_EQ(Pricing::unitPrice(p, c.sheets), c.unit) << c.sheets;
}

TEST(Pricing, UnitPricePassesOverUnusableTiers)
{
    // A tier counts only when its minQty is at least 1 and its unit price is 0 or more and not
    // NaN. A skipped tier falls through to the next usable one, or to the preset price, which is
    // returned unchecked even when negative.
    struct Case { const char* name; QList<PriceTier> tiers; double price; qint64 sheets; double unit; };
    const Case cases[] = {
        {"minQty 0 never applies", {tier(0, 0.5)}, 3, 10, 3},
        {"negative minQty never applies", {tier(-5, 0.5)}, 3, 10, 3},
        {"negative price never applies", {tier(5, -1), tier(2, 2.5)}, 3, 10, 2.5},
        {"NaN price never applies", {tier(5, nan)}, 3, 10, 3},
        {"zero price applies", {tier(5, 0)}, 3, 10, 0},
        {"no tiers: the price whatever it is", {}, -2, 10, -2},
    };
    for (const Case& c : cases) {
        Preset p = preset(c.price);
        p.tiers = c.tiers;
        EXPECT_EQ(Pricing::unitPrice(p, c.sheets), c.unit) << c.name;
    }
}

// One row of the compute table. make builds a fresh order on each run, so a case can capture the
// preset builders by reference.
struct ComputeCase {
    const char* name;
    std::function<Order()> make;
    PriceResult expected;
};

TEST(Pricing, ComputeFollowsThePrecedence)
{
    // Tiers at 10 (2.0) and 50 (1.5, then 1.2) over a price of 3 and a cost of 0.4 per sheet. For
    // example, 60 sheets give 60 × 1.5 = 90 with a cost of 24.
    const auto tiered = [] {
        Preset p = preset(3, 0.4);
        p.tiers = {tier(10, 2.0), tier(50, 1.5), tier(50, 1.2)};
        return p;
    };
    // A photo's count is copies × photosPerSheet, with 0 counting as 1, and it must equal a
    // package's count exactly. For example, copies {2, 5} at 2 per sheet give 4 → 100 and 10 →
    // 200, a sale of 300. The cost is the 7 copies × 0.5 = 3.5. The tier at 9 never shows, because
    // packages take over.
    const auto packaged = [](qint64 perSheet) {
        Preset p = preset(3, 0.5);
        p.tiers = {tier(1, 9)};
        p.photosPerSheet = perSheet;
        p.packages = {package(4, 100), package(10, 200)};
        return p;
    };
    const QString lira = QStringLiteral("₺");
    // A finite manual price of 0 or more wins, even 0. Otherwise packages are used if any exist,
    // and otherwise sheets × unit price. A unit price of 0 or below, or NaN, leaves the order
    // unpriced with sale 0, though gross still shows 2 × -2 = -4. The sale is gross minus the
    // discount, clamped at 0 (10 − 11 gives 0), and negative or NaN discounts are ignored. Each
    // photo with no matching package adds a note, the notes are joined with " · ", and matched
    // packages still sum. Negative copies count as 0 sheets but appear as stored in the note. 2^62
    // copies × 4 reach 2^64, printed in full.
    const ComputeCase cases[] = {
        // price per sheet and tiers
        {"no photos", [] { return order(preset(5), {}); }, {0, 0, 0, true, QStringLiteral("0 sayfa × 5 ") + lira}},
        {"price per sheet", [] { return order(preset(2.5, 0.75), {3, 1}); },
         {10, 10, 3, true, QStringLiteral("4 sayfa × 2,50 ") + lira}},
        {"tier of the first equal", [&] { return order(tiered(), {30, 30}); },
         {90, 90, 24, true, QStringLiteral("60 sayfa × 1,50 ") + lira}},
        {"below every tier", [&] { return order(tiered(), {9}); },
         {27, 27, 3.6, true, QStringLiteral("9 sayfa × 3 ") + lira}},
        {"negative copies count 0", [&] { return order(tiered(), {-5, 10}); },
         {20, 20, 4, true, QStringLiteral("10 sayfa × 2 ") + lira}},
        {"zero tier leaves it unpriced",
         [] { Preset p = preset(3); p.tiers = {tier(5, 0)}; return order(p, {6}); },
         {0, 0, 0, false, QStringLiteral("Bu preset için satış fiyatı girilmemiş")}},
        {"no price", [] { return order(preset(0), {2}); },
         {0, 0, 0, false, QStringLiteral("Bu preset için satış fiyatı girilmemiş")}},
        {"negative price", [] { return order(preset(-2), {2}); },
         {0, -4, 0, false, QStringLiteral("Bu preset için satış fiyatı girilmemiş")}},
        // package tariff
        {"packages with two per sheet", [&] { return order(packaged(2), {2, 5}); },
         {300, 300, 3.5, true, QString()}},
        {"no package for the count", [&] { return order(packaged(2), {2, 3}); },
         {100, 100, 2.5, false, QStringLiteral("Foto-2.jpg: 6 adet için paket fiyatı yok")}},
        {"one per sheet", [&] { return order(packaged(1), {4}); }, {100, 100, 2, true, QString()}},
        {"zero per sheet counts as one", [&] { return order(packaged(0), {4, 10}); }, {300, 300, 7, true, QString()}},
        {"zero copies", [&] { return order(packaged(1), {0}); },
         {0, 0, 0, false, QStringLiteral("Foto-1.jpg: 0 adet için paket fiyatı yok")}},
        {"negative copies as stored", [&] { return order(packaged(1), {-4}); },
         {0, 0, 0, false, QStringLiteral("Foto-1.jpg: -4 adet için paket fiyatı yok")}},
        {"notes of every unmatched photo", [&] { return order(packaged(1), {1, 4, 7}); },
         {100, 100, 6, false,
          QStringLiteral("Foto-1.jpg: 1 adet için paket fiyatı yok · Foto-3.jpg: 7 adet için paket fiyatı yok")}},
        {"first package of equal counts",
         [] { Preset p = preset(); p.packages = {package(4, 100), package(4, 80)}; return order(p, {4}); },
         {100, 100, 0, true, QString()}},
        {"packages without photos", [&] { return order(packaged(2), {}); }, {0, 0, 0, true, QString()}},
        {"count past 64 bits matches nothing",
         [&] { return order(packaged(4), {qint64(1) << 62}); },
         {0, 0, 0.5 * double(qint64(1) << 62), false,
          QStringLiteral("Foto-1.jpg: 18446744073709551616 adet için paket fiyatı yok")}},
        // manual price
        {"manual price beats packages", [&] { Order o = order(packaged(2), {3}); o.manualPrice = 250; return o; },
         {250, 250, 1.5, true, QStringLiteral("Elle girilen fiyat")}},
        {"manual price beats tiers", [&] { Order o = order(tiered(), {60}); o.manualPrice = 75.5; return o; },
         {75.5, 75.5, 24, true, QStringLiteral("Elle girilen fiyat")}},
        {"manual price 0", [] { Order o = order(preset(5), {2}); o.manualPrice = 0; return o; },
         {0, 0, 0, true, QStringLiteral("Elle girilen fiyat")}},
        {"manual price -1 passed over", [] { Order o = order(preset(5), {2}); o.manualPrice = -1; return o; },
         {10, 10, 0, true, QStringLiteral("2 sayfa × 5 ") + lira}},
        {"manual price NaN passed over", [] { Order o = order(preset(5), {2}); o.manualPrice = nan; return o; },
         {10, 10, 0, true, QStringLiteral("2 sayfa × 5 ") + lira}},
        {"manual price infinity passed over", [] { Order o = order(preset(5), {2}); o.manualPrice = inf; return o; },
         {10, 10, 0, true, QStringLiteral("2 sayfa × 5 ") + lira}},
        // discount and cost clamps
        {"discount from a manual price", [] { Order o = order(preset(5), {2}); o.manualPrice = 100; o.discount = 15; return o; },
         {85, 100, 0, true, QStringLiteral("Elle girilen fiyat")}},
        {"discount beyond gross", [] { Order o = order(preset(5), {2}); o.discount = 11; return o; },
         {0, 10, 0, true, QStringLiteral("2 sayfa × 5 ") + lira}},
        {"negative discount ignored", [] { Order o = order(preset(5), {2}); o.discount = -10; return o; },
         {10, 10, 0, true, QStringLiteral("2 sayfa × 5 ") + lira}},
        {"NaN discount ignored", [] { Order o = order(preset(5), {2}); o.discount = nan; return o; },
         {10, 10, 0, true, QStringLiteral("2 sayfa × 5 ") + lira}},
        {"negative cost counts 0", [] { return order(preset(5, -1), {2}); },
         {10, 10, 0, true, QStringLiteral("2 sayfa × 5 ") + lira}},
        {"NaN cost counts 0", [&] { Preset p = packaged(1); p.cost = nan; return order(p, {4}); },
         {100, 100, 0, true, QString()}},
        {"not-a-number price gives no price",
         [] { return order(preset(nan), {2}); },
         {0, nan, 0, false, QStringLiteral("Bu preset için satış fiyatı girilmemiş")}},
    };
    // Each case builds its order anew and compares every field separately.
    for (const ComputeCase& c : cases) {
        const PriceResult r = Pricing::compute(c.make());
        EXPECT_EQ(r.sale, c.expected.sale) << c.name;
        // NaN never equals itself, so an expected NaN gross is checked with isnan instead of
        // EXPECT_EQ.
        if (std::isnan(c.expected.gross))
            EXPECT_TRUE(std::isnan(r.gross)) << c.name;
        else
            EXPECT_EQ(r.gross, c.expected.gross) << c.name;
        EXPECT_EQ(r.cost, c.expected.cost) << c.name;
        EXPECT_EQ(r.priced, c.expected.priced) << c.name;
        EXPECT_EQ(r.note, c.expected.note) << c.name;
    }
}

// The 4-copy photo matches the 100 package and the 3-copy photo matches none. The manual price -1
// is ignored, and the discount of 20 leaves a sale of 80. The cost is 7 copies × 0.5 = 3.5, and
// the unmatched photo clears priced. Comparing the whole order shows apply changes no other field,
// overwriting the stale sale 999 and priced true.
TEST(Pricing, ApplyStoresOnlySaleCostAndPriced)
{
    Preset p = preset(0, 0.5);
    p.packages = {package(4, 100)};
    Order o = order(p, {4, 3});
    o.manualPrice = -1;
    o.discount = 20;
    o.sale = 999;
    o.priced = true;
    Order expected = o;
    expected.sale = 80;
    expected.cost = 3.5;
    expected.priced = false;
    Pricing::apply(o);
    EXPECT_EQ(o, expected);
}

// The checks run in a fixed order: tier duplicates, then each tier, then package duplicates, then
// each package, then price and cost. A duplicate is reported even when a bad row comes earlier, so
// the duplicate scan covers the whole list first. Counts must be 1 or more, and prices, totals and
// costs must be finite and not negative, with -0.0 accepted. A valid preset gives nullopt.
TEST(Pricing, ValidateReportsTheFirstBrokenRule)
{
    const QString dupTier = QStringLiteral("Toplu fiyat satırlarında aynı adet iki kez var.");
    const QString badTier = QStringLiteral("Toplu fiyatta adet 1 veya üzeri, fiyat sıfır veya pozitif olmalı.");
    const QString dupPackage = QStringLiteral("Paket tarifesinde aynı adet iki kez var.");
    const QString badPackage = QStringLiteral("Paket tarifesinde adet 1 veya üzeri, toplam sıfır veya pozitif olmalı.");
    const QString badPrice = QStringLiteral("Fiyat ve maliyet negatif olamaz.");
    struct Case {
        const char* name;
        std::function<void(Preset&)> change;
        std::optional<QString> message;
    };
    const Case cases[] = {
        {"empty tariff", [](Preset&) {}, std::nullopt},
        {"zeros pass, negative zero too",
         [](Preset& p) { p.tiers = {tier(1, 0)}; p.packages = {package(1, -0.0)}; p.price = -0.0; p.cost = 0; },
         std::nullopt},
        {"full valid tariff",
         [](Preset& p) { p.tiers = {tier(10, 2), tier(50, 1.5)}; p.packages = {package(4, 100), package(10, 200)}; p.price = 3; p.cost = 1; },
         std::nullopt},
        {"duplicate tier before its bad price", [](Preset& p) { p.tiers = {tier(5, 1), tier(5, -1)}; }, dupTier},
        {"duplicate tier before a later bad tier", [](Preset& p) { p.tiers = {tier(0, 1), tier(7, 1), tier(7, 2)}; }, dupTier},
        {"tier minimum 0", [](Preset& p) { p.tiers = {tier(0, 1)}; }, badTier},
        {"tier negative price", [](Preset& p) { p.tiers = {tier(3, -0.01)}; }, badTier},
        {"tier NaN price", [](Preset& p) { p.tiers = {tier(3, nan)}; }, badTier},
        {"tier infinite price", [](Preset& p) { p.tiers = {tier(3, inf)}; }, badTier},
        {"bad tier before duplicate package",
         [](Preset& p) { p.tiers = {tier(-1, 1)}; p.packages = {package(2, 1), package(2, 1)}; }, badTier},
        {"duplicate package before its bad total",
         [](Preset& p) { p.packages = {package(4, -5), package(4, 100)}; }, dupPackage},
        {"package count 0", [](Preset& p) { p.packages = {package(0, 10)}; }, badPackage},
        {"package infinite total", [](Preset& p) { p.packages = {package(2, inf)}; }, badPackage},
        {"bad package before bad price", [](Preset& p) { p.packages = {package(2, nan)}; p.price = -1; }, badPackage},
        {"negative price with valid tiers", [](Preset& p) { p.tiers = {tier(10, 2)}; p.price = -1; }, badPrice},
        {"negative cost", [](Preset& p) { p.cost = -0.5; }, badPrice},
        {"NaN price", [](Preset& p) { p.price = nan; }, badPrice},
        {"infinite cost", [](Preset& p) { p.cost = inf; }, badPrice},
    };
    for (const Case& c : cases) {
        // Each case starts from a valid preset with price 1 and cost 0 and changes only what it
        // tests.
        Preset p = preset(1, 0);
        c.change(p);
        EXPECT_EQ(Pricing::validate(p), c.message) << c.name;
    }
}

} // namespace
