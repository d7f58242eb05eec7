/*
 * Checks the holiday ledger, its write-downs and the period snapshots against a test database,
 * looking both at what the table classes return and at what ends up stored. Column and index
 * layout is read from the database's own table definitions, so it is verified independently of the
 * table classes. Older layouts are built by hand first, and the table classes must then add the
 * columns they lack. Write-downs come from the ledger: the conversion compares successive rows of
 * the same employee and year, and stores the drop from one to the next.
 */
#include "holiday/CFerienedskrivTabel.h"
#include "platform/db/Aendring.h"
#include "holiday/CFerieregnskabTabel.h"
#include "holiday/CGemtFerieregnskabTabel.h"

#include "data/MedarbejdereTestSupport.h"

#include "platform/db/CDaoTableDef.h"

#include <gtest/gtest.h>

using platform::CDateTime;
using testsupport::kCpr;
using testsupport::kSeA;
namespace db = platform::db;

namespace
{

class FerieTabellerTest : public testsupport::DatabaseTest
{
protected:
    // Names come back in the table's own field order, so comparing the whole list also catches a
    // column that was moved or inserted in the middle.
    std::vector<std::string> ColumnNames(const std::string& table)
    {
        db::CDaoTableDef def(&m_db.GetDatabase());
        def.Open(table);
        std::vector<std::string> names;
        for (int i = 0; i < def.GetFieldCount(); ++i)
            names.push_back(def.GetFieldInfo(i).name);
        return names;
    }

    /// "name:field,field" for every index, in creation order.
    std::vector<std::string> Indexes(const std::string& table)
    {
        db::CDaoTableDef def(&m_db.GetDatabase());
        def.Open(table);
        std::vector<std::string> indexes;
        for (int i = 0; i < def.GetIndexCount(); ++i)
        {
            const db::CDaoIndexInfo& info = def.GetIndexInfo(i);
            // A primary index gets "!" after its name and each field is followed by a comma, the
            // last one too: a primary index autoid on id becomes "autoid!:id,". Expected texts
            // must be written the same way.
            std::string text = info.name + (info.primary ? "!" : "") + ":";
            for (const auto& field : info.fields)
                text += field.name + ",";
            indexes.push_back(text);
        }
        return indexes;
    }

    // Only year, amount and days vary; the rest is fixed so that tests can recognise it after a
    // round trip. The id is left at its default, so a test that needs the real id has to read the
    // row back.
    CFerieregnskabData Row(int aar, double godtg, double dage)
    {
        CFerieregnskabData row;
        row.cpr_nr = kCpr;
        row.se_nr = kSeA;
        row.aar = aar;
        row.godtg = godtg;
        row.dage = dage;
        row.memo = "Ændret";
        row.tid = CDateTime(2021, 3, 4, 10, 30);
        row.brutto = true;
        return row;
    }
};

TEST_F(FerieTabellerTest, FreshTablesHaveTheirColumnsAndIndexesInOrder)
{
    CFerieregnskabTabel regnskab(&m_db);
    CFerienedskrivTabel nedskriv(&m_db);
    CGemtFerieregnskabTabel gemt(&m_db);
    // CreateTable answers 1 when the table was made. ASSERT stops the test here, since the layout
    // checks below mean nothing without the tables.
    ASSERT_EQ(regnskab.CreateTable(), 1);
    ASSERT_EQ(nedskriv.CreateTable(), 1);
    ASSERT_EQ(gemt.CreateTable(), 1);

    const std::vector<std::string> ledger = {"id",   "se_nr", "cpr_nr", "aar",   "godtg",
                                             "dage", "memo",  "tid",    "brutto"};
    EXPECT_EQ(ColumnNames("Ferieregnskab"), ledger);
    // The write-down table is the ledger's columns plus two at the end, so a column added to the
    // ledger is expected here as well.
    std::vector<std::string> writeDowns = ledger;
    writeDowns.push_back("slutdato");
    writeDowns.push_back("tfid");
    EXPECT_EQ(ColumnNames("Ferienedskriv"), writeDowns);
    EXPECT_EQ(ColumnNames("GemtFerieregnskab"),
              (std::vector<std::string>{"cprnr", "senr", "slutdato", "aar", "godtg", "dage",
                                        "brutto", "saldo_godtg", "saldo_dage"}));

    const std::vector<std::string> keyed = {"autoid!:id,", "se_cpr:se_nr,cpr_nr,"};
    EXPECT_EQ(Indexes("Ferieregnskab"), keyed);
    EXPECT_EQ(Indexes("Ferienedskriv"), keyed);
    // No "!" here: the snapshot's index on employee, company and end date is not a primary key.
    // Several lines, one for each year, can therefore share those three values.
    EXPECT_EQ(Indexes("GemtFerieregnskab"),
              (std::vector<std::string>{"cprsedato:cprnr,senr,slutdato,"}));
}

TEST_F(FerieTabellerTest, OldTablesGetTheLaterColumnsAndOldRowsReadAsBefore)
{
    using testsupport::CreateFixtureTable;
    // The ledger in its older layout, without brutto.
    CreateFixtureTable(m_db, "Ferieregnskab",
                       {{"id", db::dbLong, 4, db::dbFixedField | db::dbAutoIncrField},
                        {"se_nr", db::dbText, 8, db::dbVariableField},
                        {"cpr_nr", db::dbText, 10, db::dbVariableField},
                        {"aar", db::dbInteger, 2, db::dbFixedField},
                        {"godtg", db::dbDouble, 8, db::dbFixedField},
                        {"dage", db::dbDouble, 8, db::dbFixedField},
                        {"memo", db::dbText, 255, db::dbVariableField},
                        {"tid", db::dbDate, 8, db::dbFixedField}});
    // The older snapshot layout stops at dage: brutto and both saldo columns are absent.
    CreateFixtureTable(m_db, "GemtFerieregnskab",
                       {{"cprnr", db::dbText, 10, db::dbVariableField},
                        {"senr", db::dbText, 8, db::dbVariableField},
                        {"slutdato", db::dbDate, 8, db::dbFixedField},
                        {"aar", db::dbInteger, 2, db::dbFixedField},
                        {"godtg", db::dbDouble, 8, db::dbFixedField},
                        {"dage", db::dbDouble, 8, db::dbFixedField}});
    {
        // The braces end this change before the next one begins and before the table classes are
        // constructed.
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("insert into Ferieregnskab (se_nr, cpr_nr, aar, godtg, dage) "
                                   "values (?, ?, 2018, 1000, 25)",
                                   {kSeA, kCpr});
    }
    const CDateTime slut(2019, 1, 31);
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute("insert into GemtFerieregnskab (cprnr, senr, slutdato, aar, "
                                   "godtg, dage) values (?, ?, ?, 2018, 1234.5678, 20.004)",
                                   {kCpr, kSeA, slut});
    }

    // CreateTable is not called in this test. Constructing the two table objects is enough to
    // bring existing tables up to the current layout, which the column checks below rely on.
    CFerieregnskabTabel regnskab(&m_db);
    CGemtFerieregnskabTabel gemt(&m_db);
    EXPECT_EQ(ColumnNames("Ferieregnskab").back(), "brutto");
    const auto gemtColumns = ColumnNames("GemtFerieregnskab");
    // The size is asserted first because the next lines index into the vector up to position 8.
    ASSERT_EQ(gemtColumns.size(), 9u);
    EXPECT_EQ(gemtColumns[6], "brutto");
    EXPECT_EQ(gemtColumns[8], "saldo_dage");

    CFerieregnskabData row;
    // Set to true beforehand so that the false expected below must come from the read and cannot
    // be a leftover default.
    row.brutto = true;
    EXPECT_TRUE(regnskab.ReadNewest(kCpr, kSeA, 2018, row));
    EXPECT_NE(row.id, 0);
    EXPECT_FALSE(row.brutto);
    EXPECT_EQ(row.godtg, 1000.0);

    CFerieSaldoArray lines;
    // SelectPeriode takes the company before the employee, the reverse of DeletePeriode and of the
    // ledger's methods.
    ASSERT_TRUE(gemt.SelectPeriode(kSeA, kCpr, slut, lines));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_FALSE(lines[0].brutto);
    // Amounts are rounded to two decimals on reading: 1234.5678 gives 1234.57 and 20.004 days give
    // 20.0. The old row has no saldo values, so its saldo reads as the line's own amount and days.
    EXPECT_DOUBLE_EQ(lines[0].godtg, 1234.57);
    EXPECT_DOUBLE_EQ(lines[0].saldo_godtg, 1234.57);
    EXPECT_DOUBLE_EQ(lines[0].saldo_dage, 20.0);
}

TEST_F(FerieTabellerTest, LedgerRowsWriteReadAndDeleteByYear)
{
    CFerieregnskabTabel regnskab(&m_db);
    ASSERT_EQ(regnskab.CreateTable(), 1);
    ASSERT_EQ(regnskab.WriteRow(Row(2017, 1000, 25), true), 1);
    ASSERT_EQ(regnskab.WriteRow(Row(2018, 1500, 25), true), 1);
    ASSERT_EQ(regnskab.WriteRow(Row(2018, 900, 15), true), 1);

    CFerieregnskabArray rows;
    EXPECT_TRUE(regnskab.SelectAar(kCpr, kSeA, 2018, rows));
    ASSERT_EQ(rows.size(), 2u);
    // Rows of a year come oldest first, by rising id. ReadNewest must agree with the last of them.
    EXPECT_LT(rows[0].id, rows[1].id);
    EXPECT_EQ(rows[0].memo, "Ændret");
    EXPECT_EQ(rows[0].tid, CDateTime(2021, 3, 4, 10, 30));
    EXPECT_TRUE(rows[0].brutto);

    CFerieregnskabData newest;
    EXPECT_TRUE(regnskab.ReadNewest(kCpr, kSeA, 2018, newest));
    EXPECT_EQ(newest.id, rows[1].id);
    EXPECT_EQ(newest.godtg, 900.0);

    // Editing by id; an id that does not exist writes nothing.
    newest.godtg = 950.0;
    EXPECT_EQ(regnskab.WriteRow(newest, false), 1);
    CFerieregnskabData missing = newest;
    missing.id = 999;
    // The result is the number of rows written, so an unknown id gives 0. The count of 3 below
    // shows that the edit did not turn into an insert either.
    EXPECT_EQ(regnskab.WriteRow(missing, false), 0);
    // The array still holds the earlier result and must be replaced, not added to: with appended
    // rows, rows[1] would still show 900.
    EXPECT_TRUE(regnskab.SelectAar(kCpr, kSeA, 2018, rows));
    EXPECT_EQ(rows[1].godtg, 950.0);
    EXPECT_EQ(testsupport::CountRows(m_db, "Ferieregnskab"), 3);

    CFerieregnskabData none;
    // Finding no row is not a failure: the answer is true and the id stays 0. Callers must test
    // the id to know whether there was a row.
    EXPECT_TRUE(regnskab.ReadNewest(kCpr, kSeA, 2016, none));
    EXPECT_EQ(none.id, 0);

    // No row: true, nothing deleted; one row: deleted; a written-down year stays.
    EXPECT_TRUE(regnskab.DeleteAar(kCpr, kSeA, 2016));
    EXPECT_TRUE(regnskab.DeleteAar(kCpr, kSeA, 2017));
    EXPECT_FALSE(regnskab.DeleteAar(kCpr, kSeA, 2018));
    EXPECT_EQ(testsupport::CountRows(m_db, "Ferieregnskab", "aar = 2017"), 0);
    // The refusal is complete: neither of the year's two rows is removed.
    EXPECT_EQ(testsupport::CountRows(m_db, "Ferieregnskab", "aar = 2018"), 2);
}

TEST_F(FerieTabellerTest, ConversionTurnsLaterRowsIntoWriteDowns)
{
    CFerieregnskabTabel regnskab(&m_db);
    ASSERT_EQ(regnskab.CreateTable(), 1);
    // Years are interleaved on purpose, so the conversion must pair rows by year and not by
    // neighbouring ids. For 2020 the rows run 1000/25, 800/20, 500/12.5, which gives drops of
    // 200/5 and 300/7.5.
    for (const auto& [aar, godtg, dage] :
         std::vector<std::tuple<int, double, double>>{{2020, 1000, 25},
                                                      {2019, 700, 10},
                                                      {2020, 800, 20},
                                                      {2019, 600, 8},
                                                      {9999, 500, 20},
                                                      {9999, 400, 18},
                                                      {2021, 300, 5},
                                                      {2020, 500, 12.5}})
        ASSERT_EQ(regnskab.WriteRow(Row(aar, godtg, dage), true), 1);
    // Another employee's single row of 2020 converts to nothing.
    CFerieregnskabData other = Row(2020, 100, 2);
    // If employees were mixed up, this row would follow 500/12.5 and produce a third write-down of
    // 400 and 10.5 days.
    other.cpr_nr = "0202802345";
    ASSERT_EQ(regnskab.WriteRow(other, true), 1);

    CFerienedskrivTabel nedskriv(&m_db);
    // Unlike the column upgrade of existing tables, constructing the object does not create a
    // missing table; CreateAndConvert does.
    ASSERT_FALSE(nedskriv.TableExists());
    nedskriv.CreateAndConvert();
    ASSERT_TRUE(nedskriv.TableExists());

    CFerienedskrivArray rows;
    EXPECT_TRUE(nedskriv.SelectAar(kCpr, kSeA, 2020, rows));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_DOUBLE_EQ(rows[0].godtg, 200.0);
    EXPECT_DOUBLE_EQ(rows[0].dage, 5.0);
    EXPECT_DOUBLE_EQ(rows[1].godtg, 300.0);
    EXPECT_DOUBLE_EQ(rows[1].dage, 7.5);
    // Memo and brutto are carried over from the ledger row, while slutdato and tfid have no source
    // there and stay zero.
    EXPECT_EQ(rows[1].memo, "Ændret");
    EXPECT_TRUE(rows[1].brutto);
    EXPECT_EQ(rows[1].slutdato.GetOleDate(), 0.0);
    EXPECT_EQ(rows[1].tfid, 0);
    // Two in total means that the pairs of 2019 (700 to 600) and 9999 (500 to 400) gave no
    // write-downs, although their amounts fall too. The ledger keeps its 8 + 1 rows.
    EXPECT_EQ(testsupport::CountRows(m_db, "Ferienedskriv"), 2);
    EXPECT_EQ(testsupport::CountRows(m_db, "Ferieregnskab"), 9);

    // The table exists now: a second start converts nothing again.
    nedskriv.CreateAndConvert();
    EXPECT_EQ(testsupport::CountRows(m_db, "Ferienedskriv"), 2);
}

TEST_F(FerieTabellerTest, FailedConversionIsReportedAndLeavesNoTable)
{
    // A damaged ledger without its memo and time columns cannot be read row by row.
    testsupport::CreateFixtureTable(
        m_db, "Ferieregnskab",
        {{"id", db::dbLong, 4, db::dbFixedField | db::dbAutoIncrField},
         {"se_nr", db::dbText, 8, db::dbVariableField},
         {"cpr_nr", db::dbText, 10, db::dbVariableField},
         {"aar", db::dbInteger, 2, db::dbFixedField},
         {"godtg", db::dbDouble, 8, db::dbFixedField},
         {"dage", db::dbDouble, 8, db::dbFixedField}});
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // Two rows in one year, falling from 1000 to 800, give the conversion a pair to work on.
        for (double godtg : {1000.0, 800.0})
            m_db.GetDatabase().Execute("insert into Ferieregnskab (se_nr, cpr_nr, aar, godtg, "
                                       "dage) values (?, ?, 2020, ?, 20)",
                                       {kSeA, kCpr, godtg});
    }
    m_messages.Expect("kunne ikke overføres");
    CFerienedskrivTabel nedskriv(&m_db);
    nedskriv.CreateAndConvert();
    EXPECT_TRUE(m_messages.AllShown());
    // An existing table makes CreateAndConvert skip the conversion, so one left behind after a
    // failure would prevent a later attempt.
    EXPECT_FALSE(nedskriv.TableExists());
    EXPECT_EQ(testsupport::CountRows(m_db, "Ferieregnskab"), 2);
}

TEST_F(FerieTabellerTest, SnapshotLinesEditAndDeleteByPeriod)
{
    CGemtFerieregnskabTabel gemt(&m_db);
    ASSERT_EQ(gemt.CreateTable(), 1);
    const CDateTime jan(2022, 1, 31);
    const CDateTime feb(2022, 2, 28);
    // January's years are written in falling order, so reading 2020 before 2021 below proves that
    // lines are sorted by year and not by insertion.
    for (const auto& [slut, aar] :
         std::vector<std::pair<CDateTime, int>>{{jan, 2021}, {jan, 2020}, {feb, 2021}})
    {
        CFerieSaldoLinje line;
        line.cprnr = kCpr;
        line.senr = kSeA;
        line.slutdato = slut;
        line.aar = aar;
        line.godtg = 100.0 * aar;
        line.saldo_godtg = 50.0;
        ASSERT_TRUE(gemt.WriteLine(line, true));
    }
    CFerieSaldoArray lines;
    ASSERT_TRUE(gemt.SelectPeriode(kSeA, kCpr, jan, lines));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].aar, 2020);
    EXPECT_EQ(lines[1].aar, 2021);

    // Editing a line by its keys; one that is not there writes nothing.
    lines[0].saldo_godtg = 75.0;
    EXPECT_TRUE(gemt.WriteLine(lines[0], false));
    // The year is one of the keys an edit looks up, so changing it points at a line that does not
    // exist instead of renaming the old one.
    lines[0].aar = 2019;
    EXPECT_FALSE(gemt.WriteLine(lines[0], false));

    EXPECT_TRUE(gemt.DeletePeriode(kCpr, kSeA, jan));
    // An empty period still answers true, and the two lines already in the array are cleared.
    ASSERT_TRUE(gemt.SelectPeriode(kSeA, kCpr, jan, lines));
    EXPECT_TRUE(lines.empty());
    // February has the same employee and company, so its survival shows that the delete also
    // matches the end date.
    ASSERT_TRUE(gemt.SelectPeriode(kSeA, kCpr, feb, lines));
    EXPECT_FALSE(lines.empty());
}

} // namespace
