#pragma once

#include <set>
#include <string>

namespace testsupport
{

/// Watches every write of the test binary (platform/db/Aendring.h): a write outside a named
/// change, or under a name of the product that tests/app/aendringsliste.tsv does not hold,
/// fails the test that made it, naming the statement and the changes. A change named in a
/// file under tests/ (a test's own set-up, the other workstation of a race) writes under a
/// name of its own that stays out of the list. Which change wrote which tables is recorded
/// per test in the build's folder aendringsregister/, where the suite's check of the list
/// (scripts/check-aendringsregister) reads it. Call after InitGoogleTest.
///
/// MV_AENDRINGER_FIND=1 in the environment records a write outside a named change with the
/// code addresses that made it, instead of failing the test, to find the writers.
void InstallAendringsregister(const char* program);

/// The outermost changes of the product (not named under tests/) that wrote since the last
/// call on any thread: what a race's write must show to have run the listed change itself.
std::set<std::string> NyeSkrivere();

} // namespace testsupport
