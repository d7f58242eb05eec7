/*
 * Tests the page that shows an employee's counters, from the list of definitions to the stored
 * values. FillList reads the company's definitions, Load then adds the values of one employee's
 * period, and adjustments stay in memory until Save. Start, Delete and NewCounter change the
 * database at once. The tests write values past the page and read them back through the tables, so
 * they see what was stored and not only what the page shows. The last test covers the syntax of
 * formulas and needs no page.
 */
#include "data/MedarbejdereTestSupport.h"

#include "employees/CTaeladmTabel.h"
#include "employees/CTaelTabel.h"
#include "employees/CTaellevaerkSide.h"
#include "employees/TaellerFormel.h"

#include "data/CMedarbejderData.h"

#include <gtest/gtest.h>

using platform::CDateTime;
using testsupport::kCpr;
using testsupport::kSeA;

namespace
{

class TaellevaerkSideTest : public testsupport::DatabaseTest
{
protected:
    TaellevaerkSideTest()
    {
        m_record.se_nr = kSeA;
        m_record.cpr_nr = kCpr;
        m_record.slutdato = CDateTime(2024, 3, 31);
    }

    // Returns the number of rows as the new id. That holds only while ids count up from 1 and no
    // definition has been deleted, so tests call this before they delete anything.
    int Define(const std::string& navn, int type, const std::string& txt = {}, int felt = 0)
    {
        CTaellevaerkData d;
        d.se_nr = kSeA;
        d.navn = navn;
        d.type = type;
        d.tfkode = 1;
        d.felt = felt;
        d.txt = txt;
        d.plus = true;
        d.udper = true;
        d.udpertxt = navn;
        CTaellevaerkTabel tabel(&m_db);
        EXPECT_TRUE(tabel.WriteRow(d, true));
        return static_cast<int>(testsupport::CountRows(m_db, "Taellevaerk"));
    }

    void StoreValue(int refid, const CDateTime& slut, double periode, double opned, double ialt,
                    const std::string& cpr = kCpr)
    {
        CTaelData v;
        v.refid = refid;
        v.se_nr = kSeA;
        v.cpr_nr = cpr;
        v.slut = slut;
        v.periode = periode;
        v.opned = opned;
        v.ialt = ialt;
        ASSERT_TRUE(CTaelTabel(&m_db).WriteRow(v, true));
    }

    // FindValueForPeriod falls back on an earlier row, so a test must expect figures that differ
    // from the earlier period's to prove that this period got a row of its own.
    CTaelData Value(int refid, const CDateTime& slut)
    {
        CTaelData v;
        CTaelTabel(&m_db).FindValueForPeriod(refid, kSeA, kCpr, slut, v);
        return v;
    }

    // The page sorts by name, so a row's index does not follow from its id. Returns -1 when the id
    // is not on the page.
    int RowOf(CTaellevaerkSide& side, int id)
    {
        for (int i = 0; i < side.GetCount(); ++i)
            if (side.GetRows()[static_cast<std::size_t>(i)].def.id == id)
                return i;
        return -1;
    }

    CMedarbejderData m_record;
};

TEST_F(TaellevaerkSideTest, AManualAdjustmentAddsToTheCarriedStatusAndIsStoredOnSave)
{
    const int id = Define("Timer", 0);
    StoreValue(id, CDateTime(2024, 2, 29), 0, 10, 10);
    CTaellevaerkSide side(&m_db);
    side.FillList(kSeA);
    side.Load(m_record, true);
    EXPECT_FALSE(side.HasChanges());
    // February's status of 10 is carried into March, and 10 + 2.5 = 12.5.
    EXPECT_EQ(side.SetAdjustment(0, 2.5), 12.5);
    EXPECT_TRUE(side.HasChanges());
    EXPECT_TRUE(side.Save());
    CTaelData v = Value(id, m_record.slutdato);
    EXPECT_EQ(v.opned, 2.5);
    EXPECT_EQ(v.periode, 0);
    EXPECT_EQ(v.ialt, 12.5);
    const long rows = testsupport::CountRows(m_db, "Tael");

    side.Load(m_record, true);
    EXPECT_FALSE(side.HasChanges());
    EXPECT_EQ(side.Status(0), 12.5);
    // An adjustment replaces the previous one for the period: 10 + 1 = 11, not 12.5 + 1. The same
    // row is written again, so the number of rows stays the same.
    side.SetAdjustment(0, 1);
    EXPECT_TRUE(side.Save());
    EXPECT_EQ(testsupport::CountRows(m_db, "Tael"), rows);
    EXPECT_EQ(Value(id, m_record.slutdato).ialt, 11);
}

TEST_F(TaellevaerkSideTest, LineAndFormulaCountersFollowThePage)
{
    const int manuel = Define("Manuel", 0);
    const int loerdag = Define("Lørdag", 1, "lørdag");
    // A formula refers to another counter by its name in brackets, and case does not matter:
    // [manuel] finds "Manuel".
    const int dobbelt = Define("Dobbelt", 2, "[manuel]*2");
    CTaellevaerkSide side(&m_db);
    // Supplies the sum of the matching lines that line counters use; it has to be in place before
    // ComputePeriodValues runs.
    side.SetTaellerSum([](const CTaellevaerkData& d) { return d.txt == "lørdag" ? 8.0 : 0.0; });
    side.FillList(kSeA);
    side.Load(m_record, true);
    // The adjustment comes before the calculation because the formula reads the status of
    // "Manuel": 3 × 2 = 6.
    side.SetAdjustment(RowOf(side, manuel), 3);
    side.ComputePeriodValues();
    EXPECT_EQ(side.GetRows()[static_cast<std::size_t>(RowOf(side, loerdag))].periode, 8);
    EXPECT_EQ(side.GetRows()[static_cast<std::size_t>(RowOf(side, dobbelt))].periode, 6);
    EXPECT_TRUE(side.Save());
    EXPECT_EQ(Value(dobbelt, m_record.slutdato).ialt, 6);

    // Nothing is stored by a refresh of the figures alone.
    const long rows = testsupport::CountRows(m_db, "Tael");
    side.SetAdjustment(RowOf(side, manuel), 5);
    side.ComputePeriodValues();
    EXPECT_EQ(testsupport::CountRows(m_db, "Tael"), rows);
}

TEST_F(TaellevaerkSideTest, StopDeletesThePeriodsValueOnSaveAndStartRemovesEveryStop)
{
    // The stop marks' table as start-up brings it up: the page reads it before any stop.
    ASSERT_NE(CTaeladmTabel(&m_db).CreateTable(), -1);
    const int id = Define("Timer", 0);
    StoreValue(id, m_record.slutdato, 0, 4, 4);
    CTaeladmData old;
    old.refid = id;
    old.se_nr = kSeA;
    old.cpr_nr = kCpr;
    old.ophoer = CDateTime(2023, 12, 31);

    CTaellevaerkSide side(&m_db);
    side.FillList(kSeA);
    side.Load(m_record, true);
    ASSERT_TRUE(side.GetRows()[0].koerer);
    EXPECT_EQ(side.GetRows()[0].opned, 4);
    side.Stop(0);
    // Written only after Load, so the page does not know of it. Had it been there earlier, a mark
    // from December 2023 would have loaded the counter as stopped in March 2024.
    ASSERT_TRUE(CTaeladmTabel(&m_db).WriteRow(old, true));
    EXPECT_TRUE(side.Save());
    EXPECT_EQ(testsupport::CountRows(m_db, "Tael"), 0);
    EXPECT_EQ(testsupport::CountRows(m_db, "Taeladm"), 2);
    EXPECT_FALSE(CTaeladmTabel(&m_db).IsAttachedAt(id, kSeA, kCpr, m_record.slutdato));

    ASSERT_TRUE(side.Start(0));
    // Both marks must go, and without a Save: if the older one stayed, the counter would still be
    // stopped for this period.
    EXPECT_EQ(testsupport::CountRows(m_db, "Taeladm"), 0);
    EXPECT_TRUE(side.GetRows()[0].koerer);
}

TEST_F(TaellevaerkSideTest, DeleteRemovesTheValuesOfEveryEmployee)
{
    const int id = Define("Timer", 0);
    const int keep = Define("Andet", 0);
    // Odd months belong to kCpr and even ones to another employee, six each, so a count of 12
    // shows that the page counts beyond the employee it has loaded.
    for (int m = 1; m <= 12; ++m)
        StoreValue(id, CDateTime(2023, m, 1), 0, 1, m, m % 2 ? kCpr : "0202802222");
    StoreValue(keep, CDateTime(2023, 1, 1), 0, 1, 1);
    CTaellevaerkSide side(&m_db);
    side.FillList(kSeA);
    side.Load(m_record, true);
    const int row = RowOf(side, id);
    EXPECT_EQ(side.CountValues(row), 12);
    EXPECT_EQ(side.CountCompanies(row), 1);
    EXPECT_TRUE(side.Delete(row));
    EXPECT_EQ(side.GetCount(), 1);
    // Only the value of the counter that was kept is left.
    EXPECT_EQ(testsupport::CountRows(m_db, "Tael"), 1);
    EXPECT_EQ(testsupport::CountRows(m_db, "Taellevaerk"), 1);
}

TEST_F(TaellevaerkSideTest, ADeleteThatFailsHalfwayDeletesNothing)
{
    const int id = Define("Timer", 0);
    StoreValue(id, CDateTime(2023, 1, 1), 0, 1, 1);
    CTaeladmData stop;
    stop.refid = id;
    stop.se_nr = kSeA;
    stop.cpr_nr = kCpr;
    stop.ophoer = CDateTime(2023, 12, 31);
    ASSERT_TRUE(CTaeladmTabel(&m_db).WriteRow(stop, true));
    CTaellevaerkSide side(&m_db);
    side.FillList(kSeA);
    {
        // The values go last: the definition and the stop marks are deleted by then.
        EXPECT_EQ(side.CountValues(0), 1);
        // The space after Tael matters: without it the text would also match deletes from Taeladm
        // and Taellevaerk, and the failure would come too early.
        testsupport::CFejlendeSql fejl(m_db.GetDatabase().Handle(), "delete from Tael ");
        m_messages.Expect("Tabellen Tael kunne ikke skrives");
        EXPECT_FALSE(side.Delete(0));
    }
    // The deletion is one unit: the definition and the stop mark are back in their tables, and the
    // page keeps its row.
    EXPECT_EQ(side.GetCount(), 1);
    EXPECT_EQ(testsupport::CountRows(m_db, "Taellevaerk"), 1);
    EXPECT_EQ(testsupport::CountRows(m_db, "Taeladm"), 1);
    EXPECT_EQ(testsupport::CountRows(m_db, "Tael"), 1);
    EXPECT_TRUE(m_messages.AllShown());
}

TEST_F(TaellevaerkSideTest, NewCounterIsStoredAndSortedIn)
{
    Define("Akkord", 0);
    Define("Timer", 0);
    CTaellevaerkSide side(&m_db);
    side.FillList(kSeA);
    side.Load(m_record, true);
    // Returns the index of the new row, which the name puts between "Akkord" and "Timer".
    EXPECT_EQ(side.NewCounter(), 1);
    EXPECT_EQ(side.GetRows()[1].def.navn, "Nyt tælleværk");
    EXPECT_EQ(side.GetRows()[1].txt, "Nyt tælleværk");
    EXPECT_EQ(testsupport::CountRows(m_db, "Taellevaerk"), 3);
}

TEST(TaellerFormel, SyntaxOfFormulas)
{
    // Numbers use a decimal comma, and a minus may stand before a bracket or follow another minus.
    // Only the syntax is judged: none of the names exist as counters here.
    for (const char* ok : {"[a]*2", "[lørdagstimer]*0,25 + [søndagstimer]*0,5", "-(1+2)/3",
                           "  4 ", "[a] - -[b]"})
        EXPECT_TRUE(taellerformel::ErGyldig(ok)) << ok;
    // Two operands need an operator between them, brackets must be closed and a name may not be
    // missing. A bare word is refused because names are valid only in square brackets.
    for (const char* bad : {"", "[a] [b]", "[a", "(1+2", "1+", "[]", "2**3", "abc", ","})
        EXPECT_FALSE(taellerformel::ErGyldig(bad)) << bad;
}

} // namespace
