/*
 * Checks how closed payslips are read from the database and how holiday days and holiday pay are
 * worked out from them. The fixture stores payslips of one employee in two companies and its tests
 * go through a CFerieVaerktoej bound to that database, while the plain tests hand their data
 * straight to static functions. Start dates, end dates and stated days travel as three parallel
 * vectors, where -1 marks a payslip that states no days.
 */
#include "data/MedarbejdereTestSupport.h"

#include "data/CMedarbejdereTabel.h"
#include "data/CSettings.h"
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
        // Stored ahead of earlier payslips, so a sorted result must come from the reading and not
        // from the order of insertion.
        Add(kSeA, CDateTime(2023, 3, 31), 12);
        Add(kSeA, CDateTime(2023, 1, 31), 20);
        Add(kSeA, CDateTime(2023, 2, 28), -1);
        Add(kSeA, CDateTime(2023, 3, 15), 10);
        // Same employee and end date in another company: these 7 days must not turn up in a result
        // for kSeA.
        Add(kSeB, CDateTime(2023, 3, 31), 7);
        m_record = testsupport::MakeMedarbejder(kSeA, kCpr, true);
        m_record.bangivdage = true;
    }

    // A negative dage stands for no stated days: the flag is cleared and 0 stored, while a dage of
    // 0 keeps the flag set.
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

    // Emptied so that the five values below come from the second reading alone.
    start.clear();
    slut.clear();
    dage.clear();
    v.ReadLoensedlerIFerieaar(m_record, 2022, start, slut, dage);
    EXPECT_EQ(dage, (std::vector<int>{5, 20, -1, 10, 12}));

    // Without a database there are no payslips.
    CFerieVaerktoej none;
    // The vectors still hold the last reading, so a size of 5 shows that nothing was added or
    // removed.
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
    // With true as the second argument the whole accrual year is counted, so quarter 1 of 2022
    // gives the same 5.37 as the call above.
    EXPECT_NEAR(v.GetOptjenteFeriedageKvartal(m_record, true, 2022, 1),
                0.35 + 1.4 + 2.08 + 1.54, 1e-9);

    m_record.bangivdage = false;
    // Without the flag on the record the payslips' days are ignored: three full months, 3 × 2.08.
    EXPECT_NEAR(v.GetOptjenteFeriedageKvartal(m_record, false, 2023, 1), 6.24, 1e-9);
}

TEST(CFerieVaerktoej, DaysOfAMonthFromPayslips)
{
    const std::vector<CDateTime> start = {CDateTime(2023, 3, 1), CDateTime(2023, 3, 16),
                                          CDateTime(2023, 4, 1)};
    const std::vector<CDateTime> slut = {CDateTime(2023, 3, 15), CDateTime(2023, 3, 31),
                                         CDateTime(2023, 4, 30)};
    struct Case
    {
        std::vector<int> dage;
        int month;
        int want;
    };
    // The first argument, 99, is the fallback. Stated days are added and -1 is skipped, so 10 and
    // -1 give 10; a month whose payslips all lack days gives 99, and a month without payslips
    // gives 0.
    const Case cases[] = {
        {{10, 12, 5}, 3, 22}, {{10, -1, 5}, 3, 10}, {{-1, -1, 5}, 3, 99},
        {{10, 12, 5}, 5, 0},  {{10, 12, -1}, 4, 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CFerieVaerktoej::SumDageIMaaned(99, 2023, c.month, start, slut, c.dage), c.want);
    EXPECT_EQ(CFerieVaerktoej::SumDageIMaaned(99, 2023, 3, start, slut, {10, 12}), 99);
    EXPECT_EQ(CFerieVaerktoej::SumDageIMaaned(99, 2022, 3, start, slut, {10, 12, 5}), 0);
}

TEST(CFerieVaerktoej, HolidayDaysEarned)
{
    CMedarbejderData m;
    const std::vector<CDateTime> none;
    EXPECT_NEAR(CFerieVaerktoej::GetOptjenteFeriedageKvartal(m, false, 2023, 2, none, none, {}),
                6.24, 1e-9);
    // 17 to 31 March is 15 days, 15 × 0.07 = 1.05; January and February lie before the employment.
    m.ansatdato = CDateTime(2023, 3, 17);
    EXPECT_NEAR(CFerieVaerktoej::GetOptjenteFeriedageKvartal(m, false, 2023, 1, none, none, {}),
                1.05, 1e-9);
    // 30 employed days would give 2.10, but a month is held at 2.08.
    m.ansatdato = CDateTime(2023, 3, 2);
    EXPECT_NEAR(CFerieVaerktoej::GetOptjenteFeriedageKvartal(m, false, 2023, 1, none, none, {}),
                2.08, 1e-9);

    // Accrual year 2022 runs from September 2022 to August 2023.
    m.ansatdato = CDateTime(0.0);
    CDateTime first, last;
    CFerieAar::GetOptjeningsperiode(2022, first, last);
    EXPECT_NEAR(CFerieVaerktoej::GetOptjenteFeriedage(m, 2022, first, last, none, none, {}), 24.96,
                1e-9);
    // September has 16 employed days, 1.12, and the other eleven months give 22.88.
    m.ansatdato = CDateTime(2022, 9, 15);
    EXPECT_NEAR(CFerieVaerktoej::GetOptjenteFeriedage(m, 2022, first, last, none, none, {}), 24.0,
                1e-9);
    EXPECT_NEAR(CFerieVaerktoej::GetOptjenteFeriedageKvartal(m, true, 2022, 1, none, none, {}),
                24.0, 1e-9);

    // With stated days only the months with payslips count: 29 days in a 28-day February
    // earn 0.07 each, a payslip without stated days falls back on the employed days.
    m.ansatdato = CDateTime(0.0);
    m.bangivdage = true;
    const std::vector<CDateTime> start = {CDateTime(2023, 2, 1), CDateTime(2023, 3, 1)};
    const std::vector<CDateTime> slut = {CDateTime(2023, 2, 28), CDateTime(2023, 3, 31)};
    EXPECT_NEAR(CFerieVaerktoej::GetOptjenteFeriedage(m, 2022, first, last, start, slut, {29, -1}),
                2.03 + 2.08, 1e-9);
    // The quarter expects 2.08 beside March's 20 × 0.07 = 1.4, where the accrual year above has
    // 2.03 for February, so the two functions cannot replace each other.
    EXPECT_NEAR(CFerieVaerktoej::GetOptjenteFeriedageKvartal(m, false, 2023, 1, start, slut,
                                                        {29, 20}),
                2.08 + 1.4, 1e-9);
}

TEST(CFerieVaerktoej, HolidayPayOfTheTransitionYear)
{
    CMedarbejderData m;
    // The period starts on the 1st, so its last day equals its length. The factor is 13/3 up to 9
    // days, 13/6 from 10 to 19 and 1 from 20.
    const std::pair<int, double> factors[] = {{7, 4.333333333333333}, {9, 4.333333333333333},
                                              {10, 2.1666666666666665},
                                              {14, 2.1666666666666665},
                                              {19, 2.1666666666666665}, {20, 1}, {31, 1}};
    for (const auto& [days, factor] : factors)
    {
        m.startdato = CDateTime(2023, 3, 1);
        m.slutdato = CDateTime(2023, 3, days);
        EXPECT_EQ(CFerieVaerktoej::GetPeriodeFaktor(m), factor) << days;
    }

    CSettings s;
    s.feriepenge_pct = 12.5;
    m.fast_lon = 30000;
    m.startdato = CDateTime(2019, 9, 1);
    m.slutdato = CDateTime(2019, 9, 30);
    // E = 30800; less 1 × 30800 × 2 × 0.048 for the paid holiday days; 12.5 % of the rest.
    EXPECT_DOUBLE_EQ(CFerieVaerktoej::GetFeriepenge2019_20(m, 1000, 200, 2, s), 3480.40);
    EXPECT_DOUBLE_EQ(CFerieVaerktoej::GetFeriepenge2019_20(m, 1000, 200, 0, s), 3850.00);
    // The employee's own percentage replaces the 12.5 of the settings: 10 % of 27843.20.
    m.egen_ferie_pct = 10;
    EXPECT_DOUBLE_EQ(CFerieVaerktoej::GetFeriepenge2019_20(m, 1000, 200, 2, s), 2784.32);
    // 30 × 0.048 is more than 1, so the deduction exceeds the pay; the result stops at 0 instead
    // of going negative.
    EXPECT_DOUBLE_EQ(CFerieVaerktoej::GetFeriepenge2019_20(m, 0, 0, 30, s), 0);
    m.slutdato = CDateTime(2019, 8, 31);
    EXPECT_EQ(CFerieVaerktoej::GetFeriepenge2019_20(m, 1000, 200, 2, s), 0);
    m.slutdato = CDateTime(2020, 9, 30);
    EXPECT_EQ(CFerieVaerktoej::GetFeriepenge2019_20(m, 1000, 200, 2, s), 0);

    m.startdato = CDateTime(2023, 3, 1);
    m.slutdato = CDateTime(2023, 3, 31);
    m.ferie_lon = 5;
    // 5 × 30000 × 0.048 = 7200 with factor 1; the seven-day period below multiplies it by 13/3 to
    // 31200.
    EXPECT_DOUBLE_EQ(CFerieVaerktoej::GetLoenUnderFerie(m, 30000), 7200);
    m.slutdato = CDateTime(2023, 3, 7);
    EXPECT_DOUBLE_EQ(CFerieVaerktoej::GetLoenUnderFerie(m, 30000), 31200);
    EXPECT_EQ(CFerieVaerktoej::GetLoenUnderFerie(m, 0), 0);
    EXPECT_EQ(CFerieVaerktoej::GetLoenUnderFerie(m, -100), 0);
}

TEST(CFerieVaerktoej, AccrualYearText)
{
    EXPECT_EQ(CFerieVaerktoej::FormatOptjeningsaar(2021), "Optjeningsår 2021. Ferieår 2022/23");
    // The closing year is cut to two digits, so 2100 is written as 00.
    EXPECT_EQ(CFerieVaerktoej::FormatOptjeningsaar(2098), "Optjeningsår 2098. Ferieår 2099/00");
}
