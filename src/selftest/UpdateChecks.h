#pragma once

namespace SelfTest {

// Version comparison and the verification of update manifests signed with a
// key made for this run.
void updateChecks();

} // namespace SelfTest
