#pragma once

#include "selftest/SelfTest.h"

#include <QString>

namespace SelfTest {

// The driver text the roll page-size checks read: five page sizes of a
// D1000-style PPD, two of them landscape 152 × 102 mm roll pages.
QString ppdSample();

// The base preset and its geometry on a 152 mm roll, the PPD roll sizes and
// job options (plus the real driver named by KIRI_TEST_PPD), and further
// roll layouts. Sets run.base and run.geometry.
void rollChecks(Run& run);
// Sheet paper choice and layout, and printer recognition.
void paperChecks(const Run& run);

} // namespace SelfTest
