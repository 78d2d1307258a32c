#pragma once

#include "selftest/SelfTest.h"

namespace SelfTest {

// The print PDF of the archive order read back, a missing source, colour and
// tone corrections, and quarter turns. With KIRI_TEST_OUTPUT set, the PDF and
// a JPEG of its first page are left in that folder. Throws what the renderer
// and the file system throw.
void renderChecks(const Run& run);

} // namespace SelfTest
