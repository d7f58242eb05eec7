/*
 * Checks that recomputing an employee's counter turns the period's supplement lines into a stored
 * period sum and running total. The fixture writes definitions, a January total and two February
 * lines to a database; each test then runs the calculation and reads the February row back. Later
 * runs meet the rows that earlier ones stored, so the order of calls within a test matters.
 */
#include "pay/CTaellerBeregner.h"

#include "data/MedarbejdereTestSupport.h"
#include "employees/CTaelTabel.h"
#include "employees/CTaeladmTabel.h"
#include "employees/CTaellevaerkTabel.h"
#include "employees/CTillaegFradragTabel.h"

#include <gtest/gtest.h>

using platform::CDateTime;
using testsupport::kCpr;
using testsupport::kSeA;
using testsupport::kSeB;

namespace
{

class TaellerBeregnerTest : public testsupport::DatabaseTest
{
protected:
    TaellerBeregnerTest()
    {
        m_m.se_nr = kSeA;
        m_m.cpr_nr = kCpr;
        m_m.startdato = CDateTime(2024, 2, 1);
        m_m.slutdato = m_feb;

        CTaellevaerkTabel definitioner(&m_db);
        CTaellevaerkData loerdag;
        loerdag.navn = "Lørdagstimer";
        loerdag.type = 1;
        loerdag.tfkode = 1;
        loerdag.txt = "lørdag";
        loerdag.plus = false;
        loerdag.udpertxt = "Lørdagstimer i perioden";
        EXPECT_TRUE(definitioner.WriteRow(loerdag, true));
        // The same counter of another company never counts here.
        loerdag.se_nr = kSeB;
        // Counting upwards, this one would give 107.5 instead of 92.5, so a mix-up of companies
        // shows in the total.
        loerdag.plus = true;
        EXPECT_TRUE(definitioner.WriteRow(loerdag, true));

        CTaelData jan;
        jan.refid = 1;
        jan.se_nr = kSeA;
        jan.cpr_nr = kCpr;
        jan.slut = CDateTime(2024, 1, 31);
        jan.ialt = 100;
        EXPECT_TRUE(m_tael.WriteRow(jan, true));

        // Two lines, so that the period's 7.5 can only come from adding them up.
        for (double antal : {5.0, 2.5})
        {
            CTillaegFradragData linje;
            linje.kode = 1;
            linje.se_nr = kSeA;
            linje.cpr_nr = kCpr;
            linje.startdato = m_m.startdato;
            linje.slutdato = m_feb;
            linje.text = "Lørdagstillæg";
            linje.antal = antal;
            EXPECT_TRUE(m_tfTabel.WriteRow(linje, true));
        }
    }

    // Gives 0 when February has its own row; after the stop it gives 1 and fills the value from
    // January's.
    int Find(CTaelData& value)
    {
        return m_tael.FindValueForPeriod(1, kSeA, kCpr, m_feb, value);
    }

    const CDateTime m_feb{2024, 2, 29};
    CMedarbejderData m_m;
    CTillaegFradragTabel m_tfTabel{&m_db};
    // Declared after the line table, since members are built in this order and the calculation
    // takes that table's address.
    CTaelTabel m_tael{&m_db};
    CTaellerBeregner m_beregner{&m_tfTabel, &m_db};
};

TEST_F(TaellerBeregnerTest, SumsThePeriodsLinesIntoTheRunningTotal)
{
    m_beregner.Recompute(m_m);
    CTaelData value;
    ASSERT_EQ(Find(value), 0);
    EXPECT_DOUBLE_EQ(value.periode, 7.5);
    // The counter subtracts: January's 100 less 5 and 2.5.
    EXPECT_DOUBLE_EQ(value.ialt, 92.5);
    EXPECT_EQ(value.txt, "Lørdagstimer i perioden");

    // Saved again unchanged: the row stays as it is.
    m_beregner.Recompute(m_m);
    ASSERT_EQ(Find(value), 0);
    // Subtracting from its own result would give 85.
    EXPECT_DOUBLE_EQ(value.ialt, 92.5);
}

TEST_F(TaellerBeregnerTest, StoppedCounterLosesItsRowAndUndatedRecordChangesNothing)
{
    m_beregner.Recompute(m_m);
    CTaeladmTabel stop(&m_db);
    CTaeladmData mark;
    mark.refid = 1;
    mark.se_nr = kSeA;
    mark.cpr_nr = kCpr;
    mark.ophoer = CDateTime(2024, 2, 15);
    ASSERT_TRUE(stop.WriteRow(mark, true));

    // Run with the stop already stored: the February row survives only because the record has no
    // end date.
    CMedarbejderData udateret = m_m;
    udateret.slutdato = CDateTime();
    m_beregner.Recompute(udateret);
    CTaelData value;
    EXPECT_EQ(Find(value), 0);

    m_beregner.Recompute(m_m);
    EXPECT_EQ(Find(value), 1);
    // January's total again, replacing the 92.5 read above.
    EXPECT_DOUBLE_EQ(value.ialt, 100);
}

} // namespace
