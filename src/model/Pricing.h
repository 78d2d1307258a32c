#pragma once

#include <QString>
#include <optional>

struct Order;
struct Preset;

// The price of one order and how it came about. Amounts are never rounded.
struct PriceResult {
    double sale = 0;    // gross less the discount, never below 0
    double gross = 0;   // before the discount
    double cost = 0;    // paper and ink of the order's sheets
    bool priced = false;
    QString note;

    bool operator==(const PriceResult&) const = default;
};

// Prices orders from their preset's tariff. Exactly one source decides, in
// this order: a usable manual price, the package tariff when the preset has
// packages, else the bulk tiers and the price per sheet. Pure; any thread.
namespace Pricing {

// The price of one sheet for an order of `sheets` sheets: the tier with the
// largest qualifying minimum (the first of equals), else the preset's price.
double unitPrice(const Preset& preset, qint64 sheets);

// The message of the first tariff rule the preset breaks, or none.
std::optional<QString> validate(const Preset& preset);

// The order's price as it stands, from its own copy of the preset.
PriceResult compute(const Order& order);

// Stores compute's sale, cost and priced in the order; nothing else changes.
void apply(Order& order);

} // namespace Pricing
