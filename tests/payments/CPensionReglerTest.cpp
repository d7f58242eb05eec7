/*
 * Exercises the rules for text typed into the pension fields of PensionFelter: Load fills them
 * from a record, the test types into them, and Save writes them back to the record. Save returns
 * true even when single fields cannot be read, so the outcome is read from the record. Reformat is
 * checked by itself, as it turns one typed text into its display form or gives nothing.
 */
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
    // Cutting by bytes would fail here: of these 50 characters 49 are kept, and the last one kept
    // must be a whole ø.
    f.ordninger[2].selskab = std::string(48, 'x') + "øø";
    ASSERT_TRUE(regler.Save(f, record));
    EXPECT_EQ(record.pens_bank, std::string(48, 'x') + "ø"); // characters, not bytes
}

TEST_F(PensionReglerTest, TypedAmountsAndPercentagesAreReadStrictlyAndBadOnesKeepTheRecord)
{
    CPensionRegler regler;
    struct Case
    {
        std::size_t felt;
        const char* tekst;
        std::optional<std::string> vist;
    };
    // 0 and 2 are amounts, 1 and 3 percentages.
    const Case cases[] = {{0, "15000,5", "15.000,50"},      {0, "15000.50", std::nullopt},
                          {0, "1a5000", std::nullopt},      {0, "1.5", std::nullopt},
                          {0, "1e5", std::nullopt},         {0, "abc", std::nullopt},
                          {2, "99999999999", std::nullopt}, {1, "2,5", "2,50"},
                          {3, "150", std::nullopt}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tekst);
        EXPECT_EQ(regler.Reformat(c.felt, c.tekst), c.vist);
    }

    CMedarbejderData record;
    // Starting values other than zero tell a kept field from one overwritten with zero.
    record.amp_eget_beloeb = 700;
    record.amp_firma_pct = 8;
    PensionFelter f = regler.Load(record);
    f.ordninger[1].egetBeloeb = "15000.50";
    f.ordninger[1].firmaPct = "150";
    f.ordninger[1].egenPct = "4,5";
    ASSERT_TRUE(regler.Save(f, record));
    EXPECT_DOUBLE_EQ(record.amp_eget_beloeb, 700);
    EXPECT_DOUBLE_EQ(record.amp_firma_pct, 8);
    EXPECT_DOUBLE_EQ(record.amp_egen_pct, 4.5);
}

} // namespace
