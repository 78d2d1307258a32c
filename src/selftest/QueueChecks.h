#pragma once

#include "selftest/SelfTest.h"

namespace SelfTest {

// START and STOP on an application state over an empty archive of its own
// ("start-stop" in the work folder). The state runs no timers and asks no
// printer, so nothing outlives the block.
void queueChecks(const Run& run);

} // namespace SelfTest
