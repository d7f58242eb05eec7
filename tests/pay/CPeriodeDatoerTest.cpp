/*
 * Exercises changing the dates of an employee's current pay period, and checks that rows in other
 * tables dated by that period follow. The fixture seeds one employee with January 2024 and one
 * dated row in each related table. A test then passes the period as shown together with the new
 * dates to Change, and counts rows by date to see what moved. Refusals, a failing statement and
 * changes made through a second connection must leave the old dates in place.
 */
#include "pay/CPeriodeDatoer.h"

#include "data/CMedarbejdereTabel.h"
#include "employees/CTillaegFradragTabel.h"
#include "data/CMedarbejderTabeller.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/Numre.h"
#include "pay/CNyLoenperiode.h"
#include "pay/CPeriodeKontrol.h"
#include "pay/PeriodeTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include "platform/db/Aendring.h"

using platform::CDateTime;
using testsupport::CountRows;
using testsupport::kCpr;
using testsupport::kSeA;
using testsupport::Periode;

namespace
{

// Starts each test with January 2024 stored for kCpr, so a count of 1 at a date means the seeded
// row is there and 0 means it is not.
class PeriodeDatoerTest : public testsupport::PeriodeTest
{
protected:
    // Uses EXPECT_TRUE because the ASSERT macros return from the function, which a constructor
    // does not allow. A failed write is therefore reported while the seeding goes on.
    PeriodeDatoerTest()
    {
        Gem(Medarbejder(kCpr, m_jan));
        CTillaegFradragData linje;
        linje.cpr_nr = kCpr;
        linje.se_nr = kSeA;
        linje.kode = 1;
        linje.total = 1000;
        linje.startdato = m_jan.start;
        linje.slutdato = m_jan.slut;
        EXPECT_TRUE(CTillaegFradragTabel(&m_db).WriteRow(linje, true));

        // The tables of other subsystems, each with one row of the period.
        const struct
        {
            const char* table;
            const char* columns;
            // Bound as the third value of the insert, so it must be the date that the third column
            // of the list stands for: the start for Statistik, the end for the other four.
            CDateTime date;
        } tabeller[] = {{"Statistik", "cpr_nr text, se_nr text, dato real", m_jan.start},
                        {"Ferienedskriv", "cpr_nr text, se_nr text, slutdato real", m_jan.slut},
                        {"Tael", "cpr_nr text, se_nr text, slut real", m_jan.slut},
                        {"Taeladm", "cpr_nr text, se_nr text, ophoer real", m_jan.slut},
                        {"GemtFerieregnskab", "cprnr text, senr text, slutdato real",
                         m_jan.slut}};
        for (const auto& t : tabeller)
        {
            LavTabel(t.table, t.columns);
            {
                const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
                m_db.GetDatabase().Execute(std::string("insert into ") + t.table + " values (?, ?, ?)",
                                           {kCpr, kSeA, t.date});
            }
        }
    }

    // Reads the shown periods at the moment of the call, so the stored period cannot differ from
    // the shown one here. Every outcome other than Flyttet becomes false, so tests that care which
    // refusal it was call Change themselves.
    bool Aendr(const Loenperiode& ny)
    {
        CPeriodeDatoer datoer(&m_db, m_settings);
        return datoer.Change(kSeA, kCpr, Viste(kCpr), ny) == CPeriodeDatoer::Udfald::Flyttet;
    }
    // Matches the exact date over the whole table, with no filter on employee. The table and
    // column names go into the SQL as text, while the date is bound.
    long Antal(const char* table, const char* column, const CDateTime& date)
    {
        return CountRows(m_db, table, std::string(column) + " = ?", {date});
    }

    // Initialised before the constructor body runs, which already needs it for the seeded rows.
    const Loenperiode m_jan = Periode(2024, 1, 1, 2024, 1, 31);
};

TEST_F(PeriodeDatoerTest, NewEndDateMovesThePeriodsRows)
{
    const CDateTime slut(2024, 1, 30);
    ASSERT_TRUE(Aendr({m_jan.start, slut, m_jan.disp}));
    EXPECT_EQ(Antal("Tillaeg_fradrag", "slutdato", slut), 1);
    EXPECT_EQ(Antal("Ferienedskriv", "slutdato", slut), 1);
    EXPECT_EQ(Antal("Tael", "slut", slut), 1);
    EXPECT_EQ(Antal("Taeladm", "ophoer", slut), 1);
    EXPECT_EQ(Antal("GemtFerieregnskab", "slutdato", slut), 1);
    // Statistik is dated by the start of the period, so a new end date must leave its row alone.
    EXPECT_EQ(Antal("Statistik", "dato", m_jan.start), 1);
    EXPECT_EQ(Antal("Medarbejdere", "slutdato", slut), 1);
}

TEST_F(PeriodeDatoerTest, NewStartDateMovesStatisticsAndLinesNotCounters)
{
    const CDateTime start(2024, 1, 2);
    ASSERT_TRUE(Aendr({start, m_jan.slut, m_jan.disp}));
    EXPECT_EQ(Antal("Statistik", "dato", start), 1);
    EXPECT_EQ(Antal("Tillaeg_fradrag", "startdato", start), 1);
    // Tael and Taeladm hold only the end date, so moving the start gives them nothing to follow.
    EXPECT_EQ(Antal("Tael", "slut", m_jan.slut), 1);
    EXPECT_EQ(Antal("Taeladm", "ophoer", m_jan.slut), 1);
}

TEST_F(PeriodeDatoerTest, OnlyTheDispositionDateRecalculatesTheRow)
{
    CMedarbejdereTabel tabel(&m_db);
    // Plants a payout that recalculating the row overwrites. The count of 0 further down therefore
    // shows that the row was calculated anew, not just given another date.
    ASSERT_EQ(tabel.ExecuteSql(tabel.TableSql("update %s set udbetaling = 1")), 1);
    const CDateTime disp(2024, 2, 1);
    ASSERT_TRUE(Aendr({m_jan.start, m_jan.slut, disp}));
    EXPECT_EQ(Antal("Medarbejdere", "dispdato", disp), 1);
    EXPECT_EQ(CountRows(m_db, "Medarbejdere", "udbetaling = 1"), 0);
    EXPECT_EQ(Antal("Tillaeg_fradrag", "slutdato", m_jan.slut), 1);
}

TEST_F(PeriodeDatoerTest, RefusedDatesChangeNothing)
{
    // The end falls in 2025 while the disposition date stays in 2024, so the two years differ.
    m_messages.Expect("Slut- og dispositionsdato skal ligge i samme år");
    EXPECT_FALSE(Aendr({m_jan.start, CDateTime(2025, 1, 2), m_jan.disp}));

    // An earlier period ending 10 January 2024. Asking for that same day as the new end is
    // refused, so an equal end date does not count as later.
    CMedarbejderData dec = Medarbejder(kCpr, Periode(2023, 12, 1, 2024, 1, 10));
    dec.nyeste = false;
    Gem(dec);
    m_messages.Expect("Slutdatoen for perioden skal ligge senere");
    EXPECT_FALSE(Aendr({m_jan.start, CDateTime(2024, 1, 10), m_jan.disp}));

    // A failing statement rolls back the ones before it.
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("create trigger Fejl before update on Tael "
                                   "begin select raise(abort, 'fejl'); end");
    }
    m_messages.Expect("Tabellen Tael kunne ikke skrives");
    // 30 January is in the right year and later than 10 January, so the dates themselves pass and
    // only the trigger can make this change fail.
    EXPECT_FALSE(Aendr({m_jan.start, CDateTime(2024, 1, 30), m_jan.disp}));
    EXPECT_EQ(Antal("Tillaeg_fradrag", "slutdato", m_jan.slut), 1);
    EXPECT_EQ(Antal("Ferienedskriv", "slutdato", m_jan.slut), 1);
}

TEST_F(PeriodeDatoerTest, APeriodWithoutADispositionDateTakesNewDatesInItsYear)
{
    // An imported period may have no disposition date: its year is its end date's.
    CMedarbejdereTabel tabel(&m_db);
    ASSERT_EQ(tabel.ExecuteSql(tabel.TableSql("update %s set dispdato = 0")), 1);
    const auto aendr = [&](const Loenperiode& ny) {
        return CPeriodeDatoer(&m_db, m_settings).Change(kSeA, kCpr, Viste(kCpr), ny)
               == CPeriodeDatoer::Udfald::Flyttet;
    };
    m_messages.Expect("Slut- og dispositionsdato skal ligge i samme år");
    // With no disposition date stored, the year comes from the end date, 2024, so 5 January 2025
    // is refused and the stored 0 stays.
    EXPECT_FALSE(aendr({m_jan.start, m_jan.slut, CDateTime(2025, 1, 5)}));
    EXPECT_EQ(Antal("Medarbejdere", "dispdato", CDateTime(0.0)), 1);

    const CDateTime disp(2024, 2, 2);
    ASSERT_TRUE(aendr({m_jan.start, CDateTime(2024, 1, 30), disp}));
    EXPECT_EQ(Antal("Medarbejdere", "dispdato", disp), 1);
    EXPECT_EQ(Antal("Medarbejdere", "slutdato", CDateTime(2024, 1, 30)), 1);
}

// Both cases run on the same database in order: the second starts where the first left off, with
// January closed and February current, and then deletes that employee.
TEST_F(PeriodeDatoerTest, ThePeriodShownIsMovedOnlyWhileTheOtherCopyHasLeftItAsItWas)
{
    // The tables the other copy's close and new period read exist, as after the start.
    CMedarbejdereExtraTabel extra(&m_db);
    ASSERT_EQ(extra.OpenTable(), 1);
    extra.Close();
    Skattekort(kCpr, m_jan.start);
    const Loenperiode feb = Periode(2024, 2, 1, 2024, 2, 29);
    const Loenperiode nyJan{m_jan.start, CDateTime(2024, 1, 30), m_jan.disp};
    const struct
    {
        const char* hvad;
        std::function<void(CLoenDatabase&)> andenKopi;
        CPeriodeDatoer::Udfald udfald;
    } cases[] = {
        {"closes January and starts February",
         [&](CLoenDatabase& anden) {
             ASSERT_EQ(CPeriodeKontrol(&anden, m_settings).ClosePeriod(kCpr, kSeA, m_jan),
                       CPeriodeKontrol::Lukning::Lukket);
             ASSERT_TRUE(CNyLoenperiode(&anden, m_settings).Start(kSeA, {kCpr}, m_jan, feb));
         },
         CPeriodeDatoer::Udfald::AndenPeriode},
        {"deletes the employee",
         [&](CLoenDatabase& anden) {
             ASSERT_TRUE(CSletMedarbejderTabeller(&anden).DeleteMedarbejder(kCpr, kSeA));
         },
         CPeriodeDatoer::Udfald::Borte},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.hvad);
        // Must be read before the other connection writes, since the test is about a shown period
        // that has since gone out of date.
        const VistePerioder viste = Viste(kCpr);
        CLoenDatabase anden;
        anden.Open(m_db.GetName(), false, "");
        c.andenKopi(anden);
        anden.CloseAll();
        // Counted after the other connection is done, so the comparison at the end covers only
        // what Change itself did.
        const long linjer = CountRows(m_db, "Tillaeg_fradrag", "1 = 1");
        const long medarbejdere = CountRows(m_db, "Medarbejdere", "1 = 1");
        // A period changed elsewhere is told to the user with one message. A deleted employee
        // gives Borte and no message, which the count of shown messages checks.
        if (c.udfald == CPeriodeDatoer::Udfald::AndenPeriode)
            m_messages.Expect("Lønperioden for " + numre::FormatCprNr(kCpr)
                              + " er ændret fra en anden arbejdsstation, siden den blev vist "
                                "her. Datoerne er ikke ændret.");
        const std::size_t vist = m_messages.Shown().size();
        EXPECT_EQ(CPeriodeDatoer(&m_db, m_settings).Change(kSeA, kCpr, viste, nyJan), c.udfald);
        EXPECT_EQ(m_messages.Shown().size(),
                  vist + (c.udfald == CPeriodeDatoer::Udfald::AndenPeriode ? 1 : 0));
        // No row has 30 January as its end before the call, so a single hit would mean that the
        // refused dates were written.
        EXPECT_EQ(CountRows(m_db, "Medarbejdere", "slutdato = ?", {nyJan.slut}), 0);
        EXPECT_EQ(CountRows(m_db, "Tillaeg_fradrag", "slutdato = ?", {nyJan.slut}), 0);
        EXPECT_EQ(CountRows(m_db, "Tillaeg_fradrag", "1 = 1"), linjer);
        EXPECT_EQ(CountRows(m_db, "Medarbejdere", "1 = 1"), medarbejdere);
    }
}

} // namespace
