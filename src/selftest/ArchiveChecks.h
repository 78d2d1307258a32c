#pragma once

#include "selftest/SelfTest.h"

namespace SelfTest {

// Opens the test store, imports the test photo, stores the archive order and
// 29 more, and checks the photo copy, search and numbering. Sets run.store,
// run.asset and run.archiveOrder. Throws what the store throws.
void archiveChecks(Run& run);
// A reprint keeps every photo with its corrections and copies and leaves its
// source as it was. Throws what the archive throws.
void reprintChecks(const Run& run);

} // namespace SelfTest
