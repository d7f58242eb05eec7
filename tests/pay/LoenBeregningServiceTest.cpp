/*
 * Checks that reading an employee's current pay row gives freshly calculated amounts, and that the
 * same calculation can be asked for directly. Each test gets a new fixture, which installs the
 * calculation and then stores one January 2024 row with two addition lines. One test reads that
 * row back with and without a cache; the other works on the fixture's record in memory.
 */
#include "pay/LoenBeregningService.h"

#include "common/StandardSettings.h"
#include "data/CMedarbejdereTabel.h"
#include "data/MedarbejdereTestSupport.h"
#include "employees/CTFCache.h"
#include "employees/CTillaegFradragTabel.h"

#include <gtest/gtest.h>

using platform::CDateTime;

namespace
{

class LoenBeregningServiceTest : public testsupport::DatabaseTest
{
protected:
    LoenBeregningServiceTest()
    {
        pay::InstallLoenBeregning(m_settings);

        m_record.cpr_nr = testsupport::kCpr;
        m_record.se_nr = testsupport::kSeA;
        m_record.nyeste = true;
        m_record.startdato = CDateTime(2024, 1, 1);
        m_record.slutdato = m_record.dispdato = CDateTime(2024, 1, 31);
        m_record.foedsel = CDateTime(1980, 1, 1);
        m_record.fast_lon = 10000;
        // Deliberately not the calculated amount: a read that merely returned the stored value
        // would give 1, not 9,700.
        m_record.udbetaling = 1;
        CMedarbejdereTabel tabel(&m_db);
        EXPECT_TRUE(tabel.Save(m_record, true));

        // An addition after tax of the period, and one of another period.
        CTillaegFradragTabel tfTabel(&m_db);
        CTillaegFradragData linje;
        linje.cpr_nr = testsupport::kCpr;
        linje.se_nr = testsupport::kSeA;
        linje.kode = 3;
        linje.total = 500;
        linje.startdato = m_record.startdato;
        linje.slutdato = m_record.slutdato;
        EXPECT_TRUE(tfTabel.WriteRow(linje, true));
        // Only the end date differs from the first line. Counting this one too would make the
        // payout 10,200.
        linje.slutdato = CDateTime(2023, 12, 31);
        EXPECT_TRUE(tfTabel.WriteRow(linje, true));
    }

    testsupport::CStandardSettings m_settings;
    CMedarbejderData m_record;
};

// 10,000 less 8 % AM contribution, no tax card, plus the addition after tax.
constexpr double kUdbetaling = 10000 - 800 + 500;

TEST_F(LoenBeregningServiceTest, EmployeeTableRecalculatesCurrentRowsWithTheLinesOfThePeriod)
{
    CMedarbejdereTabel tabel(&m_db);
    CMedarbejderData fraTabel;
    ASSERT_TRUE(tabel.ReadCurrent(testsupport::kSeA, testsupport::kCpr, fraTabel, nullptr));
    EXPECT_DOUBLE_EQ(fraTabel.udbetaling, kUdbetaling);

    // The same row read through a cache must give the same payout as the read with nullptr above.
    CTFCache cache(&m_db, "select * from Medarbejdere where se_nr = ?", {testsupport::kSeA},
                   true);
    CMedarbejderData fraCache;
    ASSERT_TRUE(tabel.ReadCurrent(testsupport::kSeA, testsupport::kCpr, fraCache, &cache));
    EXPECT_DOUBLE_EQ(fraCache.udbetaling, kUdbetaling);
    EXPECT_DOUBLE_EQ(fraCache.tillaeg_efter_skat, 500);
}

TEST_F(LoenBeregningServiceTest, AgeFlagsThroughTheService)
{
    auto beregning = data::services::MakeLoenBeregning(m_db);
    // ASSERT stops the test here, before a null pointer is dereferenced below.
    ASSERT_NE(beregning, nullptr);
    beregning->SetAgeFlags(m_record);
    EXPECT_TRUE(m_record.atp_beret);
    EXPECT_EQ(m_record.mp_beret, 1);
    // Born 1980 the employee is 44 when the period starts; now 14, so both flags set above must be
    // cleared again.
    m_record.foedsel = CDateTime(2010, 1, 1);
    beregning->SetAgeFlags(m_record);
    EXPECT_FALSE(m_record.atp_beret);
    EXPECT_EQ(m_record.mp_beret, 0);
}

} // namespace
