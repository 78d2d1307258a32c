#pragma once

#include "selftest/SelfTest.h"

namespace SelfTest {

// Backups of the test store restored as a folder and as a zip, a repeated
// restore, and a damaged photo copy that stops a restore. Throws what the
// backup operations throw.
void backupChecks(const Run& run);

} // namespace SelfTest
