/*
 * Prices an order from the copy of the preset it holds. compute picks one source: a manual price,
 * then the package tariff, then the per-sheet price with bulk tiers. It fills gross, cost, sale,
 * the priced flag and a note. validate checks a preset's tiers, packages, price and cost
 * separately, and apply writes compute's result back into the order. NaN and infinite values are
 * treated as missing or invalid throughout, and sale is clamped at zero.
 */
#include "model/Pricing.h"

#include "model/Order.h"
#include "model/Preset.h"
#include "model/TextHelpers.h"

#include <QSet>
#include <QStringList>
#include <cmath>

namespace Pricing {
namespace {

// NaN, infinities and negatives all fail, which is why comparisons are written this way, not as v
// < 0.
bool nonNegative(double v) { return std::isfinite(v) && v >= 0; }

// Decimal digits of a 128-bit count; copies times photos per sheet can pass
// the 64-bit range in a damaged order, and then matches no package.
QString digits(__int128 v)
{
    // Zero is handled up front, because the digit loop below would produce an empty string for it.
    if (v == 0)
        return QStringLiteral("0");
    const bool negative = v < 0;
    // The value is negated in unsigned arithmetic, so even the most negative 128-bit value turns
    // into its magnitude without overflow.
    unsigned __int128 u = negative ? -static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
    QString out;
    while (u != 0) {
        // Digits come out least significant first and are prepended. For 305 the string grows "5",
        // then "05", then "305".
        out.prepend(QChar(u'0' + int(u % 10)));
        u /= 10;
    }
    if (negative)
        out.prepend(u'-');
    return out;
}

} // namespace

// With tiers {10 → 5, 50 → 4}, 60 sheets cost 4 each, 30 sheets cost 5 each, and 5 sheets fall
// back to preset.price.
double unitPrice(const Preset& preset, qint64 sheets)
{
    const PriceTier* best = nullptr;
    for (const PriceTier& t : preset.tiers) {
        // Tiers with a minimum of zero or below, a minimum above the sheet count, or a negative or
        // NaN unit price are skipped.
        if (t.minQty <= 0 || t.minQty > sheets || !(t.unitPrice >= 0))
            continue;
        // The comparison is strictly greater, so of two tiers with the same minimum the first in
        // the list wins.
        if (!best || t.minQty > best->minQty)
            best = &t;
    }
    return best ? best->unitPrice : preset.price;
}

std::optional<QString> validate(const Preset& preset)
{
    // A duplicate minimum collapses in the set, so the set ends up smaller than the list.
    QSet<qint64> minimums;
    for (const PriceTier& t : preset.tiers)
        minimums.insert(t.minQty);
    // The duplicate check comes before the range check, so a preset with both faults reports the
    // duplicate.
    if (minimums.size() < preset.tiers.size())
        return QStringLiteral("Toplu fiyat satırlarında aynı adet iki kez var.");
    for (const PriceTier& t : preset.tiers)
        if (t.minQty < 1 || !nonNegative(t.unitPrice))
            return QStringLiteral("Toplu fiyatta adet 1 veya üzeri, fiyat sıfır veya pozitif olmalı.");

    QSet<qint64> counts;
    for (const PackagePrice& p : preset.packages)
        counts.insert(p.photos);
    if (counts.size() < preset.packages.size())
        return QStringLiteral("Paket tarifesinde aynı adet iki kez var.");
    // Packages get the same two checks as tiers: duplicates first, then a count of at least 1 and
    // a total that is finite and not negative.
    for (const PackagePrice& p : preset.packages)
        if (p.photos < 1 || !nonNegative(p.total))
            return QStringLiteral("Paket tarifesinde adet 1 veya üzeri, toplam sıfır veya pozitif olmalı.");

    // Only the per-sheet price and cost are checked here. A price of 0 passes, although compute
    // then reports the order as unpriced.
    if (!nonNegative(preset.price) || !nonNegative(preset.cost))
        return QStringLiteral("Fiyat ve maliyet negatif olamaz.");
    return std::nullopt;
}

PriceResult compute(const Order& order)
{
    const Preset& preset = order.preset;
    // totalSheets drives both cost and the per-sheet price, but not the package match, which uses
    // each photo's copies.
    const qint64 sheets = order.totalSheets();

    PriceResult r;
    // A negative or NaN cost counts as 0, so r.cost is never negative.
    r.cost = (preset.cost >= 0 ? preset.cost : 0.0) * double(sheets);

    QStringList notes;
    // A negative or NaN manual price is ignored, and pricing falls through to the preset's tariff.
    if (order.manualPrice && nonNegative(*order.manualPrice)) {
        r.gross = *order.manualPrice;
        r.priced = true;
        notes << QStringLiteral("Elle girilen fiyat");
    } else if (!preset.packages.isEmpty()) {
        // A photosPerSheet below 2 counts as 1. With 3 copies and 2 photos per sheet, the photo
        // needs a package of exactly 6.
        const qint64 factor = preset.photosPerSheet >= 2 ? preset.photosPerSheet : 1;
        r.priced = true;
        for (const PhotoItem& photo : order.photos) {
            // The product is taken in 128 bits, so a huge copy count cannot wrap around into a
            // package size that matches.
            const __int128 count = static_cast<__int128>(photo.copies) * factor;
            const PackagePrice* match = nullptr;
            // Only an exact count matches. There is no rounding up to a larger package.
            for (const PackagePrice& p : preset.packages)
                if (p.photos == count) {
                    match = &p;
                    break;
                }
            if (match) {
                r.gross += match->total;
            } else {
                notes << photo.originalName + QStringLiteral(": ") + digits(count)
                             + QStringLiteral(" adet için paket fiyatı yok");
                // One photo without a package leaves the whole order unpriced, while gross keeps
                // the totals of the photos that did match.
                r.priced = false;
            }
        }
    } else {
        const double unit = unitPrice(preset, sheets);
        // gross is set before the check, so a zero unit price yields gross 0 and a NaN unit price
        // yields NaN, which the sale clamp below turns into 0.
        r.gross = unit * double(sheets);
        // A price that is no number is no price either.
        if (!(unit > 0)) {
            notes << QStringLiteral("Bu preset için satış fiyatı girilmemiş");
        } else {
            notes << QString::number(sheets) + QStringLiteral(" sayfa × ") + fmtMoney(unit);
            r.priced = true;
        }
    }

    // A negative or NaN discount is ignored.
    const double discount = order.discount >= 0 ? order.discount : 0.0;
    r.sale = r.gross - discount;
    // This catches both an over-large discount and NaN. Gross 100 with discount 150 gives sale 0,
    // not -50.
    if (!(r.sale >= 0))
        r.sale = 0;
    r.note = notes.join(QStringLiteral(" · "));
    return r;
}

// gross and note are not stored. A caller that needs them must call compute itself.
void apply(Order& order)
{
    const PriceResult r = compute(order);
    order.sale = r.sale;
    order.cost = r.cost;
    order.priced = r.priced;
}

} // namespace Pricing
