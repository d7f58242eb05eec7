/*
 * Checks a test's text against a file in the source tree, or rewrites that file and checks
 * nothing.
 */
#include "common/Golden.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace testsupport
{

void CompareWithGolden(const std::string& name, const std::string& actual)
{
    const std::string path = std::string(MV_TEST_SOURCE_DIR) + "/golden/" + name;
    // Presence alone counts: an empty value or 0 also rewrites.
    if (std::getenv("MV_SKRIV_GOLDEN") != nullptr)
    {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    // A failed ASSERT leaves only this function; the calling test goes on.
    ASSERT_TRUE(in) << path;
    std::stringstream expected;
    expected << in.rdbuf();
    if (expected.str() != actual)
        std::ofstream(name + ".actual", std::ios::binary) << actual;
    EXPECT_EQ(expected.str(), actual) << name << " differs; the actual text is in the "
                                      << "test's working folder as " << name << ".actual";
}

} // namespace testsupport
