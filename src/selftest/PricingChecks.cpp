/*
 * Checks Pricing::compute and Pricing::validate on two presets, by growing one order step by step.
 * Each check changes the order left by the one before it, so the steps build on each other.
 */
#include "selftest/PricingChecks.h"

#include "model/Pricing.h"

namespace SelfTest {

void pricingChecks(const Run& run)
{
    // Passport sheets of four: packages per photo for 4 and for 8 prints.
    Preset passport = run.base;
    // With four photos per sheet, one copy is one sheet of four prints, which matches the 4-print
    // package; two copies give 8 prints.
    passport.photosPerSheet = 4;
    passport.packages = {PackagePrice{.photos = 4, .total = 500}, PackagePrice{.photos = 8, .total = 700}};
    Order order{.id = QStringLiteral("0000000001"), .preset = passport};
    order.photos = {PhotoItem{.asset = QStringLiteral("a.jpg"), .originalName = QStringLiteral("a.jpg"), .copies = 1}};

    check(Pricing::compute(order).sale == 500,
          QStringLiteral("bir vesikalık sayfası (4 adet) 500 paketini kullanır"));

    order.photos[0].copies = 2;
    check(Pricing::compute(order).sale == 700, QStringLiteral("iki sayfa (8 adet) 700 paketini kullanır"));

    // The second photo is priced as its own package, so 500 + 700 = 1200.
    order.photos.append(
        PhotoItem{.asset = QStringLiteral("b.jpg"), .originalName = QStringLiteral("b.jpg"), .copies = 1});
    check(Pricing::compute(order).sale == 1200,
          QStringLiteral("farklı fotoğraf ayrı müşteri paketi olarak hesaplanır"));

    // Four copies of the second photo make 16 prints, which no package lists, so the order is
    // reported as unpriced.
    order.photos[1].copies = 4;
    check(!Pricing::compute(order).priced, QStringLiteral("listede olmayan adet fiyat uydurmaz, elle fiyat ister"));

    // The manual price replaces the computed one, and the discount comes off it: 900 − 100 = 800.
    order.manualPrice = 900;
    order.discount = 100;
    const PriceResult manual = Pricing::compute(order);
    check(manual.sale == 800 && manual.priced, QStringLiteral("elle fiyat ve indirim uygulanır"));

    Preset bulk{7, QStringLiteral("9x13"), 127, 89};
    bulk.price = 100;
    bulk.cost = 12;
    // With 21 copies the 20-print tier applies (the 50-print tier does not), so 21 × 70 = 1470
    // against the list price of 100.
    bulk.tiers = {PriceTier{.minQty = 20, .unitPrice = 70}, PriceTier{.minQty = 50, .unitPrice = 60}};
    Order bulkOrder{.id = QStringLiteral("0000000002"), .preset = bulk};
    bulkOrder.photos = {PhotoItem{.asset = QStringLiteral("c"), .originalName = QStringLiteral("c"), .copies = 21}};
    const PriceResult bulkPrice = Pricing::compute(bulkOrder);
    check(bulkPrice.sale == 1470, QStringLiteral("21 adet 9x13 toplu 70 fiyatını kullanır"));
    // The cost is 12 per copy: 21 × 12 = 252.
    check(bulkPrice.cost == 252, QStringLiteral("maliyet sayfa başı hesaplanır"));

    Preset repeated = bulk;
    // A second tier at the same minimum quantity of 20 must make validate return an error.
    repeated.tiers.append(PriceTier{.minQty = 20, .unitPrice = 50});
    check(Pricing::validate(repeated).has_value(), QStringLiteral("aynı adetli toplu fiyat reddedilir"));
}

} // namespace SelfTest
