#include "data/MedarbejdereTestSupport.h"

#include "data/CMedarbejdereTabel.h"
#include "employees/CFerieAar.h"
#include "holiday/CFerieVaerktoej.h"

#include <gtest/gtest.h>

using platform::CDateTime;
using testsupport::kCpr;
using testsupport::kSeA;
using testsupport::kSeB;

namespace
{

class VaerktoejLoensedlerTest : public testsupport::DatabaseTest
{
protected:
    VaerktoejLoensedlerTest()
    {
        EXPECT_EQ(CMedarbejdereTabel(&m_db).CreateTable(), 1);
        // Closed payslips of one employee in two companies, one stating no days.
        Add(kSeA, CDateTime(2022, 12, 31), 5);
        Add(kSeA, CDateTime(2023, 3, 31), 12);
        Add(kSeA, CDateTime(2023, 1, 31), 20);
        Add(kSeA, CDateTime(2023, 2, 28), -1);
        Add(kSeA, CDateTime(2023, 3, 15), 10);
        Add(kSeB, CDateTime(2023, 3, 31), 7);
        m_record = testsupport::MakeMedarbejder(kSeA, kCpr, true);
        m_record.bangivdage = true;
    }

    void Add(const std::string& seNr, const CDateTime& slut, int dage)
    {
        CMedarbejderData record = testsupport::MakeMedarbejder(seNr, kCpr, false, slut);
        record.bangivdage = dage >= 0;
        record.iangivdage = std::max(dage, 0);
        CMedarbejdereTabel tabel(&m_db);
        ASSERT_TRUE(tabel.Save(record, true)) << tabel.GetSaveError();
    }

    CMedarbejderData m_record;
};

} // namespace

TEST_F(VaerktoejLoensedlerTest, ReadsThePayslipsOfAYearOldestFirst)
{
    CFerieVaerktoej v(&m_db);
    std::vector<CDateTime> start, slut;
    std::vector<int> dage;
    v.ReadLoensedlerIAar(m_record, 2023, start, slut, dage);
    EXPECT_EQ(slut, (std::vector<CDateTime>{CDateTime(2023, 1, 31), CDateTime(2023, 2, 28),
                                            CDateTime(2023, 3, 15), CDateTime(2023, 3, 31)}));
    EXPECT_EQ(dage, (std::vector<int>{20, -1, 10, 12}));
    EXPECT_EQ(start.front(), CDateTime(2023, 1, 1));

    start.clear();
    slut.clear();
    dage.clear();
    v.ReadLoensedlerIFerieaar(m_record, 2022, start, slut, dage);
    EXPECT_EQ(dage, (std::vector<int>{5, 20, -1, 10, 12}));

    // Without a database there are no payslips.
    CFerieVaerktoej none;
    none.ReadLoensedlerIAar(m_record, 2023, start, slut, dage);
    EXPECT_EQ(dage.size(), 5u);
}

TEST_F(VaerktoejLoensedlerTest, HolidayDaysFromStatedDays)
{
    CFerieVaerktoej v(&m_db);
    // January 20 days, February no stated days (its 28 employed days), March 10 + 12.
    EXPECT_NEAR(v.GetOptjenteFeriedageKvartal(m_record, false, 2023, 1), 1.4 + 2.08 + 1.54,
                1e-9);
    // Accrual year 2022: only the months with payslips count once days are stated.
    CDateTime first, last;
    CFerieAar::GetOptjeningsperiode(2022, first, last);
    EXPECT_NEAR(v.GetOptjenteFeriedage(m_record, 2022, first, last),
                0.35 + 1.4 + 2.08 + 1.54, 1e-9);
    EXPECT_NEAR(v.GetOptjenteFeriedageKvartal(m_record, true, 2022, 1),
                0.35 + 1.4 + 2.08 + 1.54, 1e-9);

    m_record.bangivdage = false;
    EXPECT_NEAR(v.GetOptjenteFeriedageKvartal(m_record, false, 2023, 1), 6.24, 1e-9);
}
