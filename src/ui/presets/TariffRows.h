#pragma once

// The steps of the price tariff sheet. Pure.

#include "model/PackagePrice.h"
#include "model/PriceTier.h"
#include "model/Preset.h"

#include <QString>

namespace TariffRows {

// 10 sheets above the largest minimum (10 without tiers), at the preset's price.
PriceTier nextTier(const Preset& p);
// One sheet's photos (photosPerSheet, at least 1) above the largest
// package, for 0.
PackagePrice nextPackage(const Preset& p);
// "Fiyat tarifesi… (n toplu · m paket)"
QString buttonText(const Preset& p);
// "Adet → paket toplamı (bir baskıda n foto)"
QString packageCaption(const Preset& p);

} // namespace TariffRows
