/*
 * Checks the statistics tables against an SQLite database: columns, default values, the upgrade of
 * older tables, lookups, and the saving and deleting of rows. Building a table object on the
 * shared m_db is enough to add missing columns or a missing index to an existing table. A Statinfo
 * row is a run; rows in statcpr, Statrec and Statudtr point to it by statid, and a Statrec row
 * also points to its statcpr row by statcprid. Parents are therefore saved first, because Save
 * returns the id their children need.
 */
#include "statistics/CStatTabeller.h"

#include "data/Blik.h"
#include "data/MedarbejdereTestSupport.h"

#include "platform/Clock.h"
#include "platform/db/CDaoTableDef.h"
#include "platform/db/Aendring.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using platform::CDateTime;
using testsupport::CountRows;
using testsupport::kCpr;
using testsupport::kSeA;
using testsupport::kSeB;
namespace db = platform::db;

namespace
{

class StatTabellerTest : public testsupport::DatabaseTest
{
protected:
    // Reads the names by field position from the stored table, not from the table class, so a
    // comparison with the result also checks the order of the columns.
    std::vector<std::string> ColumnNames(const std::string& table)
    {
        db::CDaoTableDef def(&m_db.GetDatabase());
        def.Open(table);
        std::vector<std::string> names;
        for (int i = 0; i < def.GetFieldCount(); ++i)
            names.push_back(def.GetFieldInfo(i).name);
        return names;
    }

    // Everything but the date and vilkaar is fixed, so two rows made with the same vilkaar count
    // as repeats of one another in RemoveRepeatedRows.
    CStatistikData Row(const CDateTime& dato, int vilkaar = 1)
    {
        CStatistikData row;
        row.se_nr = kSeA;
        row.cpr_nr = kCpr;
        row.dato = dato;
        row.vilkaar = vilkaar;
        row.disco08 = "512010";
        return row;
    }
};

TEST_F(StatTabellerTest, FreshTablesHaveTheirColumnsInOrder)
{
    CStatistikTabel statistik(&m_db);
    CStatinfoTabel statinfo(&m_db);
    CStatcprTabel statcpr(&m_db);
    CStatrecTabel statrec(&m_db);
    CStatudtrTabel statudtr(&m_db);
    for (CTabel* t : std::initializer_list<CTabel*>{&statistik, &statinfo, &statcpr, &statrec,
                                                    &statudtr})
        ASSERT_EQ(t->CreateTable(), 1) << t->GetTableName();
    using V = std::vector<std::string>;
    EXPECT_EQ(ColumnNames("Statistik"),
              (V{"id", "se_nr", "cpr_nr", "dato", "vilkaar", "disco", "jobstatus", "normaluge",
                 "feriedageaar", "saerligfpct", "ds_kode", "pnummer", "disco08", "stbededag"}));
    EXPECT_EQ(ColumnNames("Statinfo"),
              (V{"id", "se_nr", "type", "aar", "kvt", "modtager", "bemaerk", "brugdato"}));
    EXPECT_EQ(ColumnNames("statcpr"),
              (V{"id", "statid", "cpr_nr", "startopr", "slutopr", "start", "slut", "ansatpaatid",
                 "ansatdato", "aflform", "dato200", "dato300", "dato400"}));
    EXPECT_EQ(ColumnNames("Statrec"),
              (V{"id", "statid", "statcprid", "felt", "beloeb", "udtr", "korr", "ialt"}));
    EXPECT_EQ(ColumnNames("Statudtr"), (V{"id", "statid", "cprnr", "felt", "type", "taeldefid",
                                          "tekst", "udtrbeloeb"}));
}

TEST_F(StatTabellerTest, NewRecordsHaveTheirDefaults)
{
    // The clock must be set before the record is constructed, since aar gets its value then: the
    // year before the clock's, so 1 June 2025 gives 2024.
    platform::clock::Set(CDateTime(2025, 6, 1));
    const CStatinfoData run;
    EXPECT_EQ(run.aar, 2024);
    EXPECT_EQ(run.type, 0);
    EXPECT_EQ(run.modtager, 0);
    const CStatistikData s;
    EXPECT_EQ(s.normaluge, 37.0);
    EXPECT_EQ(s.feriedageaar, 25.0);
    EXPECT_EQ(s.saerligfpct, 0.01);
    EXPECT_EQ(s.stbededag, 3);
    EXPECT_EQ(CStatcprData().aflform, 3);
    // The checks above are EXPECT and not ASSERT, because a failing ASSERT would leave the test
    // before this line and skip the reset of the clock.
    platform::clock::Reset();
}

TEST_F(StatTabellerTest, AnOldStatistikTableGainsTheLaterColumns)
{
    // The older layout has 11 columns and ends with ds_kode. The three that come later, pnummer,
    // disco08 and stbededag, must therefore land at index 11 to 13.
    testsupport::CreateFixtureTable(
        m_db, "Statistik",
        {{"id", db::dbLong, 4, db::dbFixedField | db::dbAutoIncrField},
         {"se_nr", db::dbText, 8, db::dbVariableField},
         {"cpr_nr", db::dbText, 10, db::dbVariableField},
         {"dato", db::dbDate, 8, db::dbFixedField},
         {"vilkaar", db::dbInteger, 2, db::dbFixedField},
         {"disco", db::dbText, 6, db::dbVariableField},
         {"jobstatus", db::dbInteger, 2, db::dbFixedField},
         {"normaluge", db::dbDouble, 8, db::dbFixedField},
         {"feriedageaar", db::dbDouble, 8, db::dbFixedField},
         {"saerligfpct", db::dbDouble, 8, db::dbFixedField},
         {"ds_kode", db::dbText, 5, db::dbVariableField}});
    {
        // The block ends the change before the table object below is built and alters the same
        // table.
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute(
            "insert into Statistik (se_nr, cpr_nr, dato, disco) values (?, ?, ?, ?)",
            {kSeA, kCpr, CDateTime(2020, 1, 1), "51-20"});
    }
    // No method is called on the object before the columns are read, so the constructor itself
    // must have added them.
    CStatistikTabel tabel(&m_db);
    const auto names = ColumnNames("Statistik");
    ASSERT_EQ(names.size(), 14u);
    EXPECT_EQ(names[11], "pnummer");
    EXPECT_EQ(names[13], "stbededag");
    CStatistikData found;
    ASSERT_TRUE(tabel.FindValidAt(kSeA, kCpr, CDateTime(2021, 1, 1), found));
    // The row was stored before these columns existed. It must read as empty texts and as 3, the
    // same default that a new record has for stbededag.
    EXPECT_EQ(found.pnummer, "");
    EXPECT_EQ(found.disco08, "");
    EXPECT_EQ(found.stbededag, 3);
    // The code was stored as 51-20 and comes back without its hyphen.
    EXPECT_EQ(found.disco, "5120");
}

TEST_F(StatTabellerTest, AnEmployeesRowsAreFoundByIndexInNewAndOldTables)
{
    // The plan of the lookup every employee of a run makes.
    const auto plan = [this] {
        sqlite3_stmt* stmt = nullptr;
        // The parameters stay unbound, as the statement is only explained and reads no employee.
        // The where and order by clauses decide whether the index is chosen, so they have to
        // follow the real lookup for the test to mean anything.
        sqlite3_prepare_v2(m_db.GetDatabase().Handle(),
                           "explain query plan select * from Statistik where se_nr = ? and "
                           "cpr_nr = ? and dato <= ? order by dato desc, id desc",
                           -1, &stmt, nullptr);
        std::string text;
        // Column 3 of the query plan holds the readable detail, where SQLite names the index it
        // uses. The text is copied at once because the next step invalidates the pointer.
        while (sqlite3_step(stmt) == SQLITE_ROW)
            text += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 3)) + std::string("\n");
        sqlite3_finalize(stmt);
        return text;
    };
    {
        CStatistikTabel fresh(&m_db);
        ASSERT_EQ(fresh.CreateTable(), 1);
        EXPECT_NE(plan().find("Statistik$medarbejder"), std::string::npos) << plan();
    }
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("drop index \"Statistik$medarbejder\"");
    }
    // Shows that the index is really gone, so that finding it again below can be credited to the
    // constructor of upgraded.
    EXPECT_EQ(plan().find("Statistik$medarbejder"), std::string::npos) << plan();
    CStatistikTabel upgraded(&m_db);
    EXPECT_NE(plan().find("Statistik$medarbejder"), std::string::npos) << plan();
    ASSERT_GT(upgraded.Save(Row(CDateTime(2024, 3, 1), 2), true), 0);
    CStatistikData found;
    ASSERT_TRUE(upgraded.FindValidAt(kSeA, kCpr, CDateTime(2024, 4, 1), found));
    EXPECT_EQ(found.vilkaar, 2);
}

TEST_F(StatTabellerTest, FindValidAtTakesTheLatestRowNotAfterTheDate)
{
    CStatistikTabel tabel(&m_db);
    ASSERT_EQ(tabel.Save(Row(CDateTime(2024, 3, 1), 1), true) > 0, true);
    ASSERT_GT(tabel.Save(Row(CDateTime(2024, 6, 1), 2), true), 0);
    CStatistikData found;
    // 28 February lies before the first row, so there is nothing to fall back on and the lookup
    // fails instead of taking the nearest later row.
    EXPECT_FALSE(tabel.FindValidAt(kSeA, kCpr, CDateTime(2024, 2, 28), found));
    const struct
    {
        CDateTime at;
        int vilkaar;
    } cases[] = {{CDateTime(2024, 3, 1), 1}, {CDateTime(2024, 5, 31), 1},
                 {CDateTime(2024, 6, 1), 2}, {CDateTime(2030, 1, 1), 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.at.Format("%d-%m-%Y"));
        ASSERT_TRUE(tabel.FindValidAt(kSeA, kCpr, c.at, found));
        EXPECT_EQ(found.vilkaar, c.vilkaar);
    }
    // The same person in another company has no row, so the company number must be part of the
    // match.
    EXPECT_FALSE(tabel.FindValidAt(kSeB, kCpr, CDateTime(2030, 1, 1), found));
}

TEST_F(StatTabellerTest, RemoveRepeatedRowsKeepsTheFirstOfARun)
{
    CStatistikTabel tabel(&m_db);
    // Equal rows on 1 January, 1 May and 1 September: only 1 January stays.
    for (int month : {1, 5, 9})
        EXPECT_NE(tabel.Save(Row(CDateTime(2024, month, 1)), true), -1);
    EXPECT_TRUE(tabel.RemoveRepeatedRows(kSeA, kCpr));
    auto rows = tabel.ReadAllRows(kSeA, kCpr);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].dato, CDateTime(2024, 1, 1));

    // 1 May differs; 1 September repeats 1 May and goes.
    EXPECT_NE(tabel.Save(Row(CDateTime(2025, 1, 1), 1), true), -1);
    EXPECT_NE(tabel.Save(Row(CDateTime(2025, 5, 1), 2), true), -1);
    EXPECT_NE(tabel.Save(Row(CDateTime(2025, 9, 1), 2), true), -1);
    // Four rows go in: 2024-01-01 left from above and 2025-01-01, both with vilkaar 1, then 1 May
    // and 1 September with vilkaar 2. The first January row of 2025 repeats the one from 2024 and
    // goes too, which leaves two rows, oldest first.
    EXPECT_TRUE(tabel.RemoveRepeatedRows(kSeA, kCpr));
    rows = tabel.ReadAllRows(kSeA, kCpr);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].dato, CDateTime(2025, 5, 1));
}

TEST_F(StatTabellerTest, SaveUpdatesByIdAndStoresNothingForAGoneId)
{
    CStatinfoTabel tabel(&m_db);
    CStatinfoData run;
    run.se_nr = kSeA;
    // The line break and the non-ASCII letter must survive storing and reading unchanged.
    run.bemaerk = "Første linje\nanden";
    const int id = tabel.Save(run, true);
    ASSERT_GT(id, 0);
    CStatinfoData found;
    ASSERT_TRUE(tabel.FindById(id, found));
    EXPECT_EQ(found.bemaerk, run.bemaerk);
    found.kvt = 2;
    EXPECT_EQ(tabel.Save(found, false), id);
    // With the second argument false, Save updates the row with this id. No row has it, so the
    // result must be -1, with no row inserted and the existing one untouched.
    found.id = id + 100;
    EXPECT_EQ(tabel.Save(found, false), -1);
    EXPECT_EQ(CountRows(m_db, "Statinfo"), 1);
    ASSERT_TRUE(tabel.FindById(id, found));
    EXPECT_EQ(found.kvt, 2);
    EXPECT_FALSE(tabel.FindById(id + 100, found));
}

class DeleteRunTest : public StatTabellerTest
{
protected:
    // Two runs of one employee, each with a spell, a value and a definition.
    void SetUp() override
    {
        for (int& run : m_runs)
        {
            CStatinfoData info;
            info.se_nr = kSeA;
            run = CStatinfoTabel(&m_db).Save(info, true);
            CStatcprData spell;
            spell.statid = run;
            spell.cpr_nr = kCpr;
            // The spell is saved before the value, which needs its id for statcprid.
            const int spellId = CStatcprTabel(&m_db).Save(spell, true);
            CStatrecData value;
            value.statid = run;
            value.statcprid = spellId;
            EXPECT_NE(CStatrecTabel(&m_db).Save(value, true), -1);
            CStatudtrData def;
            def.statid = run;
            EXPECT_NE(CStatudtrTabel(&m_db).Save(def, true), -1);
        }
    }
    // Counts the rows of both runs over the four tables: 2 runs with 4 rows each give 8, and 4
    // remain once one run is deleted.
    long Rows()
    {
        long n = 0;
        for (const char* t : {"Statinfo", "statcpr", "Statrec", "Statudtr"})
            n += CountRows(m_db, t);
        return n;
    }
    int m_runs[2] = {};
};

TEST_F(DeleteRunTest, DeletesTheRunWithEverythingOnItAndNothingElse)
{
    ASSERT_TRUE(CStatinfoTabel(&m_db).DeleteRun(m_runs[0], true, blik::Laes(m_db.GetDatabase())));
    EXPECT_EQ(Rows(), 4);
    for (const char* t : {"statcpr", "Statrec", "Statudtr"})
        EXPECT_EQ(CountRows(m_db, t, "statid = ?", {m_runs[1]}), 1) << t;
    CStatcprData spell;
    ASSERT_TRUE(CStatcprTabel(&m_db).FindLatestByCprNr(kCpr, spell));
    EXPECT_EQ(spell.statid, m_runs[1]);
}

TEST_F(DeleteRunTest, AFailingStatementLeavesEveryRow)
{
    // The delete fails at statcpr, one of the four tables involved. All 8 rows must still be there
    // afterwards, so a delete made before the failing one has to be undone as well.
    testsupport::FailOn(m_db, "statcpr", "DELETE");
    m_messages.Expect("kunne ikke skrives");
    EXPECT_FALSE(CStatinfoTabel(&m_db).DeleteRun(m_runs[0], true, blik::Laes(m_db.GetDatabase())));
    EXPECT_EQ(Rows(), 8);
}

TEST_F(StatTabellerTest, FindLatestByCprNrCrossesCompanies)
{
    CStatcprTabel tabel(&m_db);
    CStatcprData spell;
    EXPECT_FALSE(tabel.FindLatestByCprNr(kCpr, spell));
    // The two spells differ in nothing but their run, and the lookup is given no company or run.
    // The one saved last is the one it must return.
    for (int statid : {1, 2})
    {
        spell.statid = statid;
        spell.cpr_nr = kCpr;
        EXPECT_NE(tabel.Save(spell, true), -1);
    }
    CStatcprData found;
    ASSERT_TRUE(tabel.FindLatestByCprNr(kCpr, found));
    EXPECT_EQ(found.statid, 2);
}

} // namespace
