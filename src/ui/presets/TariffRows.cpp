/*
 * Works out the default new tier and package rows and the two labels of the tariff sheet, from the
 * preset alone.
 */
#include "ui/presets/TariffRows.h"

#include <algorithm>

namespace TariffRows {

PriceTier nextTier(const Preset& p)
{
    // top starts at 0, so a preset without tiers gets a first minimum of 10.
    qint64 top = 0;
    for (const PriceTier& t : p.tiers)
        top = std::max(top, t.minQty);
    return PriceTier{.minQty = top + 10, .unitPrice = p.price};
}

PackagePrice nextPackage(const Preset& p)
{
    qint64 top = 0;
    for (const PackagePrice& k : p.packages)
        top = std::max(top, k.photos);
    // The step is photosPerSheet when it is at least 2, else 1; with 4 per sheet and a largest
    // package of 8 the next is 12, and with no packages it is 4.
    const qint64 step = p.photosPerSheet >= 2 ? p.photosPerSheet : 1;
    return PackagePrice{.photos = top + step, .total = 0};
}

QString buttonText(const Preset& p)
{
    return QStringLiteral("Fiyat tarifesi… (%1 toplu · %2 paket)").arg(p.tiers.size()).arg(p.packages.size());
}

QString packageCaption(const Preset& p)
{
    return QStringLiteral("Adet → paket toplamı (bir baskıda %1 foto)").arg(p.photosPerSheet);
}

} // namespace TariffRows
