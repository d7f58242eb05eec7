/*
 * Checks how tax cards are stored, looked up and read in order through CSkattekortTabel, on the
 * database the base fixture offers as m_db. A test usually writes cards built by Card and reads
 * them back by exact date, by validity on a date or as a history. Two tests start instead from a
 * hand-made Skattekort table with fewer columns, created before the code under test opens it, so
 * that the upgrade has something to change. Another goes through the installed lookup service
 * instead of reading with the table class.
 */
#include "data/MedarbejdereTestSupport.h"
#include "platform/db/Aendring.h"

#include "app/Tabelregistrering.h"
#include "data/CMedarbejderTabeller.h"
#include "employees/CSkattekortTabel.h"
#include "employees/SkattekortOpslag.h"

#include "platform/db/CDaoTableDef.h"

#include <gtest/gtest.h>

using platform::CDateTime;
using testsupport::kCpr;
using testsupport::kSeA;
namespace db = platform::db;

namespace
{
class SkattekortTabelTest : public testsupport::DatabaseTest
{
protected:
    // Date, percentage and serial number vary between cards; the rest is fixed. The lookup test
    // further down expects exactly this type 2, 1000.0 and 4000.0, so changing them here breaks
    // it.
    CSkattekortData Card(const CDateTime& dato, double traekpct, double lbnr = 0.0)
    {
        CSkattekortData card;
        card.cpr_nr = kCpr;
        card.se_nr = kSeA;
        card.dato = dato;
        card.type = 2;
        card.traekpct = traekpct;
        card.frikort = 1000.0;
        card.md = 4000.0;
        card.lbnr = lbnr;
        return card;
    }
};
} // namespace

TEST_F(SkattekortTabelTest, ValidCardIsTheNewestDatedOnOrBeforeTheDate)
{
    CSkattekortTabel tabel(&m_db);
    ASSERT_TRUE(tabel.WriteCard(Card(CDateTime(2024, 1, 1), 37.0), true));
    ASSERT_TRUE(tabel.WriteCard(Card(CDateTime(2024, 7, 1), 40.0), true));

    struct Case
    {
        CDateTime date;
        bool found;
        double traekpct;
    };
    // The cards start on 1 January and 1 July 2024. 30 June still gets 37.0, while 1 July gets
    // 40.0 at midnight as well as at noon. The last day of 2023 lies before both cards, and the
    // zero date finds none either.
    const Case cases[] = {{CDateTime(2024, 6, 30), true, 37.0},
                          {CDateTime(2024, 7, 1), true, 40.0},
                          {CDateTime(2024, 7, 1, 12, 0, 0), true, 40.0},
                          {CDateTime(2023, 12, 31), false, 0.0},
                          {CDateTime(0.0), false, 0.0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.date.Format("%d-%m-%Y"));
        CSkattekortData card;
        EXPECT_EQ(tabel.FindValidCard(kSeA, kCpr, c.date, card), c.found);
        if (c.found)
        {
            EXPECT_EQ(card.traekpct, c.traekpct);
        }
    }
    // The date is later than both cards, so it is the unknown company number that makes the search
    // fail.
    CSkattekortData other;
    EXPECT_FALSE(tabel.FindValidCard("99999999", kCpr, CDateTime(2025, 1, 1), other));
}

TEST_F(SkattekortTabelTest, WriteCardEditsTheCardOfItsDateOrAddsOne)
{
    CSkattekortTabel tabel(&m_db);
    CSkattekortData card = Card(CDateTime(2024, 1, 1), 37.0);
    // The table is still empty, so this call adds a row although insert is false. The second call
    // finds the row of 1 January and changes it, which keeps the count at 1.
    ASSERT_TRUE(tabel.WriteCard(card, false));
    card.frikort = 250.5;
    ASSERT_TRUE(tabel.WriteCard(card, false));
    EXPECT_EQ(testsupport::CountRows(m_db, "Skattekort"), 1);

    CSkattekortData read;
    ASSERT_TRUE(tabel.FindByDate(kSeA, kCpr, CDateTime(2024, 1, 1), read));
    EXPECT_TRUE(read.Equals(card));
    // FindByDate wants the exact date: 2 January finds nothing, although the card of 1 January
    // would be the valid one that day.
    EXPECT_FALSE(tabel.FindByDate(kSeA, kCpr, CDateTime(2024, 1, 2), read));
    EXPECT_FALSE(tabel.FindByDate(kSeA, kCpr, CDateTime(0.0), read));

    // insert adds a row even when the date has one
    ASSERT_TRUE(tabel.WriteCard(card, true));
    EXPECT_EQ(testsupport::CountRows(m_db, "Skattekort"), 2);
}

TEST_F(SkattekortTabelTest, HistoryIsReadNewestFirst)
{
    CSkattekortTabel tabel(&m_db);
    CSkattekortData card;
    // Opening succeeds for an employee without cards; the empty history shows first when
    // ReadCurrent returns false.
    ASSERT_TRUE(tabel.OpenHistory(kSeA, kCpr));
    EXPECT_FALSE(tabel.ReadCurrent(card));
    tabel.Close();

    // Written as 3, 1, 7, so neither the order of writing nor its reverse, 7, 1, 3, can pass for
    // the expected 7, 3, 1.
    for (int month : {3, 1, 7})
        ASSERT_TRUE(tabel.WriteCard(Card(CDateTime(2024, month, 1), month), true));
    ASSERT_TRUE(tabel.OpenHistory(kSeA, kCpr));
    std::vector<int> months;
    // ReadCurrent takes the row the open history stands on and ReadNext moves on from there; false
    // from either one ends the loop.
    for (bool read = tabel.ReadCurrent(card); read; read = tabel.ReadNext(card))
        months.push_back(card.dato.GetMonth());
    tabel.Close();
    EXPECT_EQ(months, (std::vector<int>{7, 3, 1}));
}

TEST_F(SkattekortTabelTest, EqualsComparesEveryMemberExactly)
{
    const CSkattekortData card = Card(CDateTime(2024, 1, 1), 37.0, 12345.0);
    CSkattekortData other = card;
    EXPECT_TRUE(card.Equals(other));
    other.lbnr = 12346.0;
    EXPECT_FALSE(card.Equals(other));
    other = card;
    // The length stays the same and just the first character differs.
    other.cpr_nr = " " + kCpr.substr(1);
    EXPECT_FALSE(card.Equals(other));
}

TEST_F(SkattekortTabelTest, OldTableGainsSerialNumberReadAsZero)
{
    // Ten columns, without lbnr. Constructing CSkattekortTabel further down is expected to add the
    // missing one.
    std::vector<CTabelUpgrade::Field> fields = {
        {"cpr_nr", db::dbText, 10, db::dbVariableField},
        {"se_nr", db::dbText, 8, db::dbVariableField},
        {"dato", db::dbDate, 8, db::dbFixedField},
        {"type", db::dbInteger, 2, db::dbFixedField}};
    for (const char* name : {"traekpct", "frikort", "dag", "uge", "_14dag", "md"})
        fields.push_back({name, db::dbDouble, 8, db::dbFixedField});
    testsupport::CreateFixtureTable(m_db, "Skattekort", fields);
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // Fills five of the ten columns; frikort and the amounts after it get no value, so the
        // later read must cope with empty columns.
        m_db.GetDatabase().Execute(
            "insert into Skattekort (cpr_nr, se_nr, dato, type, traekpct) values (?, ?, ?, ?, ?)",
            {kCpr, kSeA, CDateTime(2024, 1, 1), -1, 38.0});
    }

    CSkattekortTabel tabel(&m_db);
    db::CDaoTableDef def(&m_db.GetDatabase());
    def.Open("Skattekort");
    // Ten old columns and lbnr make 11. Field indexes count from 0, so the new column is the last
    // one, at 10.
    ASSERT_EQ(def.GetFieldCount(), 11);
    EXPECT_EQ(def.GetFieldInfo(10).name, "lbnr");
    def.Close();

    CSkattekortData card;
    // Preset to 7.0 so that the expected 0.0 has to come from the read and not from a member left
    // untouched.
    card.lbnr = 7.0;
    ASSERT_TRUE(tabel.FindValidCard(kSeA, kCpr, CDateTime(2024, 2, 1), card));
    EXPECT_EQ(card.lbnr, 0.0);
    EXPECT_EQ(card.type, -1);
    EXPECT_EQ(card.traekpct, 38.0);
}

TEST_F(SkattekortTabelTest, InstalledLookupGivesTheValidCardToTheEmployeeTables)
{
    {
        CSkattekortTabel tabel(&m_db);
        ASSERT_TRUE(tabel.WriteCard(Card(CDateTime(2024, 1, 1), 37.0), true));
    }
    const testsupport::CSavedServices services;
    // Must run before MakeSkattekortOpslag, which is expected to return a working lookup from then
    // on.
    employees::InstallSkattekortOpslag();
    auto opslag = data::services::MakeSkattekortOpslag(m_db);
    ASSERT_NE(opslag, nullptr);
    data::services::SkattekortVaerdier values;
    EXPECT_TRUE(opslag->FindValidCard(kSeA, kCpr, CDateTime(2024, 3, 31), values));
    EXPECT_EQ(values.type, 2);
    EXPECT_EQ(values.traekprocent, 37.0);
    EXPECT_EQ(values.frikort, 1000.0);
    EXPECT_EQ(values.mdFradrag, 4000.0);
    EXPECT_FALSE(opslag->FindValidCard(kSeA, kCpr, CDateTime(2023, 3, 31), values));
}

TEST_F(SkattekortTabelTest, EmployeeMaintenanceUpgradesTheTablesItTouches)
{
    // The test creates no CSkattekortTabel of its own here, so the lbnr column found at the end
    // has to come from the deletion.
    testsupport::CreateFixtureTable(m_db, "Skattekort",
                                    {{"cpr_nr", db::dbText, 10, db::dbVariableField},
                                     {"se_nr", db::dbText, 8, db::dbVariableField},
                                     {"dato", db::dbDate, 8, db::dbFixedField}});
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // dato is left out, so the row disappears only if the deletion matches on the employee and
        // company numbers without needing a date.
        m_db.GetDatabase().Execute("insert into Skattekort (cpr_nr, se_nr) values (?, ?)",
                                   {kCpr, kSeA});
    }
    app::RegistrerTabeller();
    {
        CSletMedarbejderTabeller slet(&m_db);
        EXPECT_TRUE(slet.DeleteMedarbejder(kCpr, kSeA));
    }
    EXPECT_EQ(testsupport::CountRows(m_db, "Skattekort"), 0);
    db::CDaoTableDef def(&m_db.GetDatabase());
    def.Open("Skattekort");
    EXPECT_TRUE(def.HasField("lbnr"));
}
