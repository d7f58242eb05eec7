#pragma once

#include <string>

namespace testsupport
{

/// Compares actual with the stored file tests/golden/<name>, byte for byte. On a difference
/// the actual text is left in the test's working folder as <name>.actual.
/// MV_SKRIV_GOLDEN=1 writes the stored file anew instead.
void CompareWithGolden(const std::string& name, const std::string& actual);

} // namespace testsupport
