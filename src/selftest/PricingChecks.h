#pragma once

#include "selftest/SelfTest.h"

namespace SelfTest {

// Package, bulk, manual and cost pricing and tariff validation.
void pricingChecks(const Run& run);

} // namespace SelfTest
