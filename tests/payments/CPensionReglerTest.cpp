#include "payments/CPensionRegler.h"

#include "common/TestSupport.h"
#include "data/CMedarbejderData.h"

#include <gtest/gtest.h>

namespace
{

using PensionReglerTest = testsupport::ProgramFolderTest;

TEST_F(PensionReglerTest, CompanyNameIsCutTo49Characters)
{
    CPensionRegler regler;
    CMedarbejderData record;
    PensionFelter f = regler.Load(record);
    f.ordninger[2].selskab = std::string(59, 'x') + "ø";
    ASSERT_TRUE(regler.Save(f, record));
    EXPECT_EQ(record.pens_bank, std::string(49, 'x'));
    f.ordninger[2].selskab = std::string(48, 'x') + "øø";
    ASSERT_TRUE(regler.Save(f, record));
    EXPECT_EQ(record.pens_bank, std::string(48, 'x') + "ø"); // characters, not bytes
}

} // namespace
