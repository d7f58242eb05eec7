/*
 * Tests the calculation of holiday allowance and holiday supplement from stored pay rows and from
 * lines of additions and deductions. A CFerietillaeg is set up with Init and then works either on
 * an accrual year, through LoadAar, or on the month range given to its constructor. Typed amounts
 * are public text fields in Danish number format and are followed by Recalculate, whereas
 * SetInkluderet updates the base by itself. Overfoer finally hands out base, rate and year.
 */
#include "holiday/CFerietillaeg.h"

#include "employees/CTillaegFradragTabel.h"

#include "data/CMedarbejdereTabel.h"
#include "data/Datoer.h"
#include "data/MedarbejdereTestSupport.h"
#include "holiday/CFerieVaerktoej.h"

#include <gtest/gtest.h>

using platform::CDateTime;
using testsupport::kCpr;
using testsupport::kSeA;

namespace
{

class FerietillaegTest : public testsupport::DatabaseTest
{
protected:
    FerietillaegTest() : m_medarbejdere(&m_db), m_tillaeg(&m_db)
    {
        m_medarbejdere.CreateTable();
        m_tillaeg.CreateTable();
    }

    /// A pay row of one month with its holiday-entitled pay and the year's earlier pay.
    CMedarbejderData AddRow(int year, int month, double ferieLon, double tidligere,
                            bool nyeste = false)
    {
        const CDateTime first(year, month, 1);
        CMedarbejderData m = testsupport::MakeMedarbejder(
            kSeA, kCpr, nyeste, CDateTime(year, month, datoer::GetDageIMaaned(first)));
        m.ferie_lon = ferieLon;
        // The to-date field leaves out the row's own pay: the year's total after this row is
        // tidligere + ferieLon.
        m.ferie_lon_til_dato_sidste_periode = tidligere;
        m.fast_lon = ferieLon;
        // EXPECT and not ASSERT, because ASSERT's plain return does not compile in a function that
        // returns a value.
        EXPECT_TRUE(m_medarbejdere.Save(m, true));
        return m;
    }

    // kode decides what the line does to the base: 1 adds, 2 deducts, and 3 is left out of the
    // list.
    void AddLine(int kode, const std::string& text, double total, const CDateTime& slut)
    {
        CTillaegFradragData line;
        line.kode = kode;
        line.se_nr = kSeA;
        line.cpr_nr = kCpr;
        line.startdato = CDateTime(slut.GetYear(), slut.GetMonth(), 1);
        line.slutdato = slut;
        line.text = text;
        line.total = total;
        ASSERT_TRUE(m_tillaeg.WriteRow(line, true));
    }

    CMedarbejdereTabel m_medarbejdere;
    CTillaegFradragTabel m_tillaeg;
};

TEST_F(FerietillaegTest, AllowanceYearAddsBothCalendarYearsAndGroupsLinesByText)
{
    // Accrual year 2021: September to December 2021 count from the August value on, the
    // 2022 rows with their own to-date value.
    AddRow(2021, 8, 30000, 200000);
    // August ends at 200.000 + 30.000 = 230.000 and December at 320.000 + 30.000 = 350.000, so
    // September to December contribute 120.000 although October and November have no rows.
    AddRow(2021, 9, 30000, 230000);
    AddRow(2021, 12, 30000, 320000);
    AddRow(2022, 3, 32000, 64000, true);
    AddLine(2, "Kantine", 500, CDateTime(2021, 9, 30));
    // Differs only in case from the line above; the two become one entry of 1.000 under the first
    // spelling.
    AddLine(2, "KANTINE", 500, CDateTime(2021, 12, 31));
    AddLine(1, "Bonus", 1000, CDateTime(2021, 12, 31));
    AddLine(3, "Efter skat", 999, CDateTime(2021, 12, 31));

    CFerietillaeg f(&m_db, false, kSeA, kCpr);
    f.Init();
    EXPECT_EQ(f.GetCaption(), "Feriegodtgørelse for Søren Ærø");
    EXPECT_EQ(f.andenProcent, "12,50");
    f.LoadAar(2021);
    ASSERT_EQ(f.Poster().size(), 2u);
    EXPECT_TRUE(f.Poster()[0].tillaeg);
    EXPECT_EQ(f.Poster()[0].beloeb, 1000.0);
    EXPECT_FALSE(f.Poster()[1].tillaeg);
    EXPECT_EQ(f.Poster()[1].text, "Kantine");
    EXPECT_EQ(f.Poster()[1].beloeb, 1000.0);
    // (350.000 − 230.000) + 96.000 + 1.000 − 1.000
    EXPECT_DOUBLE_EQ(f.PeriodensLoen(), 216000.0);
    EXPECT_EQ(f.grundlag, "216.000,00");
    EXPECT_EQ(f.tillaeg, "27.000,00");

    // Leaving the 1.000 addition out lowers the base; leaving the deduction out next raises it to
    // 216.000 again.
    f.SetInkluderet(0, false);
    EXPECT_EQ(f.grundlag, "215.000,00");
    f.SetInkluderet(1, false);
    EXPECT_EQ(f.grundlag, "216.000,00");
    f.regulering = "500";
    f.loenUnderFerie = "1.500,00";
    // Both lines are still left out: 216.000 + 500 − 1.500 = 215.000.
    f.Recalculate();
    EXPECT_EQ(f.grundlag, "215.000,00");

    // A range whose first row lies in the later calendar year starts from 0.
    f.LoadAar(2022);
    // Loading another year resets the typed adjustment.
    EXPECT_EQ(f.regulering, "0,00");
    EXPECT_DOUBLE_EQ(f.PeriodensLoen(), 0.0);
}

TEST_F(FerietillaegTest, AllowanceOnlyForTheOpenYears)
{
    const CDateTime slut(2022, 1, 15);
    CMedarbejderData m = testsupport::MakeMedarbejder(kSeA, kCpr, true, slut);
    ASSERT_TRUE(m_medarbejdere.Save(m, true));
    CFerietillaeg f(&m_db, false, kSeA, kCpr);
    f.Init();
    for (const auto& [aar, open] : {std::pair{2020, false}, {2021, true}, {2022, false}})
    {
        SCOPED_TRACE(aar);
        f.LoadAar(aar);
        if (!open)
            m_messages.Expect("Der kan ikke beregnes feriegodtgørelse");
        // Year and rate are handed out even when Overfoer refuses, so their checks stand outside
        // any condition; only the return value follows open.
        double base = -1, procent = -1;
        int year = 0;
        EXPECT_EQ(f.Overfoer(base, procent, year), open);
        EXPECT_EQ(year, aar);
        EXPECT_EQ(procent, 12.5);
    }
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(FerietillaegTest, SupplementRateAndPayDuringHoliday)
{
    CMedarbejderData juli = AddRow(2021, 7, 30000, 180000, true);
    CFerietillaeg f(&m_db, true, kSeA, kCpr, 2021, 7, 2021, 7);
    f.Init();
    EXPECT_EQ(f.PeriodeTekst(), "Periode: 07.2021 - 07.2021");
    EXPECT_EQ(f.ferieFra, "01-07-2021");

    // July's 30.000 plus 170.000 gives 200.000, and choice 1 is the 1.5 % rate: 3.000.
    f.regulering = "170.000,00";
    f.procentValg = 1;
    f.Recalculate();
    EXPECT_EQ(f.grundlag, "200.000,00");
    EXPECT_EQ(f.tillaeg, "3.000,00");
    double base = 0, procent = 0;
    int aar = 0;
    EXPECT_TRUE(f.Overfoer(base, procent, aar));
    EXPECT_EQ(base, 200000.0);
    EXPECT_EQ(procent, 1.5);

    // Monday 5 to Friday 16 July: ten weekdays of the July period.
    EXPECT_EQ(f.TilfoejFerie("05-07-2021", "16.7.2021"), 0);
    const double tiDage = CFerieVaerktoej::GetLoenUnderFerie(juli, 10);
    // Without this check a zero on both sides would pass the comparison below.
    EXPECT_GT(tiDage, 0.0);
    CBeloebFormat format;
    EXPECT_EQ(f.loenUnderFerie, format.Format(tiDage));
    // A holiday equal to the pay period takes the period's holiday-entitled pay.
    f.loenUnderFerie = "0,00";
    // Counted by days it would be 22 weekdays × 0.048 × 30.000 = 31.680, so 30.000,00 shows that
    // the period's own pay is used.
    EXPECT_EQ(f.TilfoejFerie("01-07-2021", "31-07-2021"), 0);
    EXPECT_EQ(f.loenUnderFerie, "30.000,00");

    // A holiday from Tuesday 31 August to Wednesday 1 September 2021 ends on the day the
    // September period starts and starts on the day August ends: a day of each, 4.8 % of
    // 24.000,00 and of 27.000,00.
    AddRow(2021, 8, 24000, 210000);
    AddRow(2021, 9, 27000, 234000);
    CFerietillaeg efteraar(&m_db, true, kSeA, kCpr, 2021, 8, 2021, 9);
    efteraar.Init();
    EXPECT_EQ(efteraar.TilfoejFerie("31-08-2021", "01-09-2021"), 0);
    // 24.000 × 0.048 = 1.152 and 27.000 × 0.048 = 1.296.
    EXPECT_EQ(efteraar.loenUnderFerie, "2.448,00");

    m_messages.Expect("Fejl i Ferie til-dato");
    // The return value tells which date failed: 1 for the from-date, 2 for the to-date, 0 when
    // both are accepted.
    EXPECT_EQ(f.TilfoejFerie("01-07-2021", "juli"), 2);
    // A typed date is read as its field reads it: what the field refuses adds nothing.
    for (const char* fra : {"1-7", "1-7-0221", "1-7-221", "31-06-2021", "01-07-21abc"})
    {
        SCOPED_TRACE(fra);
        m_messages.Expect("Fejl i Ferie fra-dato");
        EXPECT_EQ(f.TilfoejFerie(fra, "31-07-2021"), 1);
        EXPECT_EQ(f.loenUnderFerie, "30.000,00");
    }
}

TEST(FerietillaegPeriode, YearsMustMeetAndFromComeFirst)
{
    // No fixture supplies the message script here; each Expect has to precede the call that shows
    // its text.
    testsupport::CScriptedMessages messages;
    // November to February is accepted because the year goes before the month in the comparison.
    EXPECT_TRUE(CheckFerietillaegPeriode(2020, 11, 2021, 2));
    EXPECT_TRUE(CheckFerietillaegPeriode(2020, 3, 2020, 3));
    messages.Expect("Fra-tidspunkt skal ligge før Til-tidspunkt.");
    EXPECT_FALSE(CheckFerietillaegPeriode(2020, 3, 2020, 2));
    messages.Expect("Fra- og til-år skal være ens eller grænse op til hinanden.");
    EXPECT_FALSE(CheckFerietillaegPeriode(2019, 1, 2021, 1));
    EXPECT_TRUE(messages.AllShown());
}

} // namespace
