/*
 * Checks the operations that change many tables at once: giving an employee another CPR number,
 * deleting an employee and deleting a company. The fixture stores the same employee in two
 * companies, so each operation on one company can be held against the untouched rows of the other.
 * Failures are brought about by triggers or by planned errors at BEGIN and COMMIT, and row counts
 * taken before and after must then be equal. The operations find their tables through a register
 * that has to be filled first, and tests at the end cover its order, replacement of an entry and
 * the stop when it is empty.
 */
#include "MedarbejdereTestSupport.h"

#include "data/Blik.h"
#include "data/CIndstillingsJournal.h"
#include "data/CSettings.h"
#include "app/Tabelregistrering.h"
#include "companies/CFirmaTabeller.h"
#include "companies/CVirksomhedsdataTabel.h"
#include "data/CMedarbejderTabeller.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "data/TabelRegister.h"
#include "common/TabelRegistrering.h"

#include "statistics/CStatTabeller.h"

#include "platform/Clock.h"
#include "platform/db/StepFailure.h"
#include "platform/db/Aendring.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <map>

using platform::CDateTime;
using testsupport::CountRows;
using testsupport::MakeMedarbejder;
namespace db = platform::db;

using testsupport::kCpr;
using testsupport::kSeA;
using testsupport::kSeB;

namespace
{
// The employee's number when a test starts. Its digits 010180 give the birth date 1 January 1980,
// and the odd last digit gives koen 1; the test that corrects the current row expects these
// values.
const std::string kOld = "0101801111";

// Key columns of the tables of other subsystems, as the maintenance statements use them.
const std::map<std::string, std::vector<const char*>> kKeyTables = {
    {"Tillaeg_fradrag", {"cpr_nr", "se_nr"}}, {"Ferieregnskab", {"cpr_nr", "se_nr"}},
    {"Tael", {"cpr_nr", "se_nr"}},            {"Taeladm", {"cpr_nr", "se_nr"}},
    {"Skattekort", {"cpr_nr", "se_nr"}},      {"Statistik", {"cpr_nr", "se_nr"}},
    {"EFeriekort", {"cpr_nr", "se_nr"}},      {"Ferienedskriv", {"cpr_nr", "se_nr"}},
    {"GemtFerieregnskab", {"cprnr", "senr"}}, {"LetloenCPRdata", {"cpr", "senr"}},
    {"Taellevaerk", {"se_nr"}},               {"TF_Stock", {"se_nr"}}};

// Sets up the shared data in its constructor, so every test starts with the same rows. Adding a
// row or a table here changes the counts that the tests expect, among them the 2 for Medarbejdere
// and the 1 for the other tables.
class MedarbejderTabellerTest : public testsupport::DatabaseTest
{
protected:
    // One employee in two companies, each company with a statistics run.
    MedarbejderTabellerTest()
    {
        const platform::db::CAendring aendringsnavn("MedarbejderTabellerTest::MedarbejderTabellerTest", platform::db::kUdenSkaerm);
        // The operations under test stop the program on an empty register, so the tables are
        // registered before anything else is done.
        app::RegistrerTabeller();
        // A fixed day keeps results that depend on the current date the same whenever the tests
        // run. Both periods stored below end before it.
        platform::clock::Set(CDateTime(2026, 6, 1));
        EXPECT_EQ(CMedarbejdereTabel(&m_db).CreateTable(), 1);
        EXPECT_EQ(CMedarbejdereExtraTabel(&m_db).CreateTable(), 1);
        CVirksomhedsdataTabel firmaer(&m_db);
        EXPECT_EQ(firmaer.CreateTable(), 1);
        // A company's deletion records its settings entry's going there.
        EXPECT_EQ(CIndstillingsJournal(&m_db).CreateTable(), 1);
        // These tables get only their key columns, as text. Statements that use other columns of
        // them would fail here.
        for (const auto& [table, keys] : kKeyTables)
            testsupport::CreateFixtureTable(m_db, table, testsupport::TextFields(keys));
        testsupport::CreateFixtureTable(
            m_db, "Statinfo",
            {{"id", db::dbLong, 4, db::dbFixedField},
             {"se_nr", db::dbText, 8, db::dbVariableField}});
        for (const char* table : {"statcpr", "Statudtr", "Statrec"})
        {
            // Statudtr spells its CPR column without the underscore, unlike the two other tables
            // in this loop.
            auto fields = testsupport::TextFields(
                {std::string(table) == "Statudtr" ? "cprnr" : "cpr_nr"});
            fields.push_back({"statid", db::dbLong, 4, db::dbFixedField});
            testsupport::CreateFixtureTable(m_db, table, fields);
        }

        for (const std::string& se : {kSeA, kSeB})
        {
            CMedarbejdereTabel tabel(&m_db);
            // The closed row comes first, then the current one. This is why Medarbejdere holds 2
            // rows per company where the other tables hold 1.
            EXPECT_TRUE(tabel.Save(MakeMedarbejder(se, kOld, false, CDateTime(2026, 4, 30)), true));
            EXPECT_TRUE(tabel.Save(MakeMedarbejder(se, kOld, true, CDateTime(2026, 5, 31)), true));
            CFirmaData firma;
            firma.se_nr = se;
            firma.navn = "Firma " + se;
            EXPECT_EQ(firmaer.Write(firma, true), 1);
            CMedarbejdereExtraData extra;
            extra.se_nr = se;
            extra.cpr_nr = kOld;
            EXPECT_TRUE(CMedarbejdereExtraTabel(&m_db).Save(extra, true));
            for (const auto& [table, keys] : kKeyTables)
                Insert(table, keys, se);
            // Run 1 belongs to the first company and run 2 to the second. The detail tables below
            // have no company column, so statid is their only link to a company, by way of
            // Statinfo.
            const long run = se == kSeA ? 1 : 2;
            Execute("insert into Statinfo (id, se_nr) values (?, ?)", {run, se});
            Execute("insert into statcpr (cpr_nr, statid) values (?, ?)", {kOld, run});
            Execute("insert into Statudtr (cprnr, statid) values (?, ?)", {kOld, run});
            Execute("insert into Statrec (cpr_nr, statid) values (?, ?)", {kOld, run});
        }
    }
    // The clock is set through free functions and not through the fixture, so it is put back here
    // to keep the fixed day out of later tests.
    ~MedarbejderTabellerTest() override { platform::clock::Reset(); }

    void Execute(const std::string& sql, const db::Params& params = {})
    {
        const platform::db::CAendring aendringsnavn("MedarbejderTabellerTest::Execute", platform::db::kUdenSkaerm);
        m_db.GetDatabase().Execute(sql, params);
    }

    // Adds one row that holds only the keys. For GemtFerieregnskab it builds "insert into
    // GemtFerieregnskab (cprnr, senr) values (?, ?)" with kOld and the company; for Taellevaerk
    // there is one column and one mark, filled with the company.
    void Insert(const std::string& table, const std::vector<const char*>& keys,
                const std::string& se)
    {
        std::string columns;
        std::string marks;
        db::Params params;
        for (const char* key : keys)
        {
            columns += std::string(columns.empty() ? "" : ", ") + key;
            marks += marks.empty() ? "?" : ", ?";
            // The company's column must be the last key of each entry in kKeyTables. Comparing the
            // pointers is enough, since the last pass of the loop reaches the same element that
            // keys.back() returns.
            params.push_back(keys.size() == 1 || key == keys.back() ? se : kOld);
        }
        Execute("insert into " + table + " (" + columns + ") values (" + marks + ")", params);
    }

    // Rows of the employee per table, under a CPR number, in one company.
    std::map<std::string, long> RowsOf(const std::string& cpr, const std::string& se)
    {
        std::map<std::string, long> rows;
        for (const char* table : {"Medarbejdere", "MedarbejdereExtra"})
            rows[table] = CountRows(m_db, table, "cpr_nr = ? and se_nr = ?", {cpr, se});
        // Taellevaerk and TF_Stock are keyed by company alone and hold nothing per employee, so
        // they are left out. The result has 12 entries: the two tables above and the ten with two
        // keys.
        for (const auto& [table, keys] : kKeyTables)
            if (keys.size() == 2)
                rows[table] = CountRows(m_db, table,
                                        std::string(keys[0]) + " = ? and " + keys[1] + " = ?",
                                        {cpr, se});
        return rows;
    }

    // Collects counts to be compared before and after an operation that must change nothing. Per
    // company it counts only rows under kOld, so a row moved to another number shows as one
    // missing; the five tables at the end are counted whole. It holds counts and not contents, and
    // a row under a new number has to be checked separately.
    std::map<std::string, long> Snapshot()
    {
        std::map<std::string, long> all;
        for (const std::string& se : {kSeA, kSeB})
            for (const auto& [table, n] : RowsOf(kOld, se))
                all[table + se] = n;
        for (const char* table : {"Statinfo", "statcpr", "Statudtr", "Statrec", "Virksomhedsdata"})
            all[table] = CountRows(m_db, table);
        return all;
    }

    // Makes the given kind of statement on the table fail from here on. The failure stays until
    // its trigger, named like fail_TF_Stock_DELETE, is dropped.
    void FailOn(const std::string& table, const char* event)
    {
        const platform::db::CAendring aendringsnavn("MedarbejderTabellerTest::FailOn", platform::db::kUdenSkaerm);
        testsupport::FailOn(m_db, table, event);
    }
};
} // namespace

TEST_F(MedarbejderTabellerTest, ChangeCprNrMovesTheEmployeeInOneCompanyOnly)
{
    testsupport::CFakeServices fakes;
    const std::string newCpr = "0103251235";
    EXPECT_EQ(CMedarbejderTabeller(&m_db).ChangeCprNr(kSeA, kOld, newCpr), AnsatUdfald::Gjort);

    // The closed row has to move along with the current one, hence 2 in Medarbejdere.
    for (const auto& [table, n] : RowsOf(newCpr, kSeA))
        EXPECT_EQ(n, table == "Medarbejdere" ? 2 : 1) << table;
    // Nothing may stay behind under the old number, which tells a move from a copy.
    for (const auto& [table, n] : RowsOf(kOld, kSeA))
        EXPECT_EQ(n, 0) << table;
    // The same person is also employed in the second company, and keeps the old number there.
    for (const auto& [table, n] : RowsOf(kOld, kSeB))
        EXPECT_EQ(n, table == "Medarbejdere" ? 2 : 1) << table;
    // The statistics rows name no company, so the change has to pick them by run: the row of run 1
    // gets the new number, while that of run 2 keeps the old one though both had the same number.
    for (const char* table : {"statcpr", "Statudtr"})
    {
        const std::string cpr = std::string(table) == "Statudtr" ? "cprnr" : "cpr_nr";
        EXPECT_EQ(CountRows(m_db, table, cpr + " = ? and statid = 1", {newCpr}), 1) << table;
        EXPECT_EQ(CountRows(m_db, table, cpr + " = ? and statid = 2", {kOld}), 1) << table;
    }

    // The current row follows the new number: sex from the last digit, birth in 1925
    // (seventh digit 1: the 1900s), recalculated.
    CMedarbejderData current;
    ASSERT_TRUE(CMedarbejdereTabel(&m_db).ReadCurrent(kSeA, newCpr, current));
    EXPECT_EQ(current.koen, 1);
    EXPECT_EQ(current.foedsel, CDateTime(1925, 3, 1));
    EXPECT_FALSE(current.udland);
    // Two rows were moved, but the age flags are set once.
    EXPECT_EQ(fakes.counts.setAgeFlags, 1);
}

TEST_F(MedarbejderTabellerTest, ChangeCprNrToTheSameNumberCorrectsOnlyTheCurrentRow)
{
    CMedarbejdereTabel tabel(&m_db);
    CMedarbejderData current;
    ASSERT_TRUE(tabel.ReadCurrent(kSeB, kOld, current));
    // Two values that do not fit the number are stored first, so that the change has something to
    // correct.
    current.udland = true;
    current.koen = 3;
    ASSERT_TRUE(tabel.Save(current, false));

    // The number is already in use, but by this same employee, so it must not be refused as taken.
    EXPECT_EQ(CMedarbejderTabeller(&m_db).ChangeCprNr(kSeB, kOld, kOld), AnsatUdfald::Gjort);
    ASSERT_TRUE(tabel.ReadCurrent(kSeB, kOld, current));
    EXPECT_FALSE(current.udland);
    EXPECT_EQ(current.koen, 1);
    EXPECT_EQ(current.foedsel, CDateTime(1980, 1, 1));

    // A year of birth equal to this year's digits is the previous century; an even last
    // digit is a woman.
    const std::string born26 = "3112262222";
    EXPECT_EQ(CMedarbejderTabeller(&m_db).ChangeCprNr(kSeB, kOld, born26), AnsatUdfald::Gjort);
    ASSERT_TRUE(tabel.ReadCurrent(kSeB, born26, current));
    // 31 December 2026 would still lie ahead of the fixed day, 1 June 2026.
    EXPECT_EQ(current.foedsel, CDateTime(1926, 12, 31));
    EXPECT_EQ(current.koen, 2);
}

TEST_F(MedarbejderTabellerTest, ChangeCprNrWithoutCurrentRowChangesNothing)
{
    // Another workstation deleted the current row: the closed rows and every other table
    // stay under the old number, and the change is not called done.
    Execute("delete from Medarbejdere where nyeste = -1 and se_nr = ?", {kSeA});
    // Taken after the deletion above, so it holds 1 row in Medarbejdere for the first company and
    // 2 for the second. The deletion finds the current row by -1, the stored form of a true
    // nyeste.
    const auto before = Snapshot();
    EXPECT_EQ(CMedarbejderTabeller(&m_db).ChangeCprNr(kSeA, kOld, "0101809999"),
              AnsatUdfald::Borte);
    EXPECT_EQ(Snapshot(), before);
    // Borte is reported by the return value alone; the user is shown no message.
    EXPECT_TRUE(m_messages.Shown().empty());
}

TEST_F(MedarbejderTabellerTest, ChangeCprNrToANumberTakenMeanwhileIsRefused)
{
    // The dialog found the number free; then another workstation stored an employee under
    // it (a current row), or only an old period of one. Neither is merged with the employee.
    const std::string ny = "0101809999";
    for (const bool nyeste : {true, false})
    {
        SCOPED_TRACE(nyeste);
        // Removes the row left by the round before, so that each round meets just one row under
        // the new number. In the first round there is nothing to remove.
        Execute("delete from Medarbejdere where cpr_nr = ?", {ny});
        // A second connection to the same database file plays the other workstation. It is closed
        // again before the change, so the refusal comes from the stored row and not from a lock.
        CLoenDatabase anden;
        anden.Open(m_db.GetName(), false, "");
        ASSERT_TRUE(CMedarbejdereTabel(&anden).Save(
            MakeMedarbejder(kSeA, ny, nyeste, CDateTime(2026, 5, 31)), true));
        anden.CloseAll();

        const auto before = Snapshot();
        m_messages.Expect("Cpr-nummeret er allerede brugt!");
        EXPECT_EQ(CMedarbejderTabeller(&m_db).ChangeCprNr(kSeA, kOld, ny), AnsatUdfald::Fejlet);
        EXPECT_EQ(Snapshot(), before);
        // Snapshot does not count rows under the new number. A merge would give 3 here: the one
        // stored above and the employee's two.
        EXPECT_EQ(CountRows(m_db, "Medarbejdere", "cpr_nr = ? and se_nr = ?", {ny, kSeA}), 1);
        EXPECT_TRUE(m_messages.AllShown());
    }
}

TEST_F(MedarbejderTabellerTest, FailureHalfWayChangesNothing)
{
    // Each trigger answers to one kind of statement, so both can be in place at once: the change
    // of number meets the one on Tael, and the deletion passes Tael and meets the one on Taeladm.
    FailOn("Tael", "UPDATE");
    FailOn("Taeladm", "DELETE");
    const auto before = Snapshot();

    m_messages.Expect("Tabellen Tael kunne ikke skrives");
    EXPECT_EQ(CMedarbejderTabeller(&m_db).ChangeCprNr(kSeA, kOld, "0101809999"),
              AnsatUdfald::Fejlet);
    // Whatever was moved before Tael was reached must be back under the old number.
    EXPECT_EQ(Snapshot(), before);

    m_messages.Expect("Tabellen Taeladm kunne ikke skrives");
    EXPECT_FALSE(CSletMedarbejderTabeller(&m_db).DeleteMedarbejder(kOld, kSeA));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(MedarbejderTabellerTest, DeleteMedarbejderRemovesTheEmployeeFromOneCompany)
{
    EXPECT_TRUE(CSletMedarbejderTabeller(&m_db).DeleteMedarbejder(kOld, kSeA));
    // LetloenCPRdata keeps its row when an employee is deleted, although it does take part in the
    // change of number.
    for (const auto& [table, n] : RowsOf(kOld, kSeA))
        EXPECT_EQ(n, table == "LetloenCPRdata" ? 1 : 0) << table;
    for (const auto& [table, n] : RowsOf(kOld, kSeB))
        EXPECT_EQ(n, table == "Medarbejdere" ? 2 : 1) << table;
    // The statistics survive the employee: the rows of both runs are still there.
    EXPECT_EQ(CountRows(m_db, "statcpr"), 2);
}

TEST_F(MedarbejderTabellerTest, DeleteVirksomhedKeepsTheSettingsEntryUntilTheRowsAreGone)
{
    CSettings settings;
    settings.firmaer.push_back(std::make_unique<CFirmaSettings>(kSeA));
    settings.firmaer.push_back(std::make_unique<CFirmaSettings>(kSeB));

    FailOn("TF_Stock", "DELETE");
    const auto before = Snapshot();
    m_messages.Expect("Tabellen TF_Stock kunne ikke skrives");
    // The rows and the settings entry must go together. Were the entry removed before a deletion
    // that then fails, the company would still have its rows but no settings.
    EXPECT_FALSE(CSletVirksomhedTabeller(&m_db, &settings).DeleteVirksomhed(kSeA));
    EXPECT_EQ(Snapshot(), before);
    EXPECT_NE(settings.FindFirma(kSeA), nullptr);

    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // With the trigger gone, the same deletion can be tried again on the same data and now has
        // to succeed.
        sqlite3_exec(m_db.GetDatabase().Handle(), "DROP TRIGGER fail_TF_Stock_DELETE", nullptr,
                     nullptr, nullptr);
    }
    EXPECT_TRUE(CSletVirksomhedTabeller(&m_db, &settings).DeleteVirksomhed(kSeA));
    EXPECT_EQ(settings.FindFirma(kSeA), nullptr);
    EXPECT_NE(settings.FindFirma(kSeB), nullptr);
    for (const auto& [table, keys] : kKeyTables)
    {
        // The company's column is the last key in each entry, also where it is the only one.
        const std::string se = keys.back();
        // LetloenCPRdata keeps its row here too, as when a single employee is deleted.
        EXPECT_EQ(CountRows(m_db, table, se + " = ?", {kSeA}), table == "LetloenCPRdata" ? 1 : 0)
            << table;
        EXPECT_EQ(CountRows(m_db, table, se + " = ?", {kSeB}), 1) << table;
    }
    for (const char* table : {"Medarbejdere", "MedarbejdereExtra", "Virksomhedsdata"})
    {
        EXPECT_EQ(CountRows(m_db, table, "se_nr = ?", {kSeA}), 0) << table;
        const long rowsOfB = std::string(table) == "Medarbejdere" ? 2 : 1;
        EXPECT_EQ(CountRows(m_db, table, "se_nr = ?", {kSeB}), rowsOfB) << table;
    }
    // The runs of the company go with it, and so do their detail rows; run 1 was the first
    // company's.
    for (const char* table : {"statcpr", "Statudtr", "Statrec"})
        EXPECT_EQ(CountRows(m_db, table, "statid = 1"), 0) << table;
    // Only run 2, of the second company, is left.
    EXPECT_EQ(CountRows(m_db, "Statinfo"), 1);
    EXPECT_EQ(CountRows(m_db, "statcpr", "statid = 2"), 1);
}

TEST_F(MedarbejderTabellerTest, ARegisteredTableTakesPartInEveryOperation)
{
    // A table of a new subsystem, keyed in its own way, joins by registering once.
    testsupport::CreateFixtureTable(m_db, "NySubsystemTabel",
                                    testsupport::TextFields({"cpr", "se"}));
    for (const std::string& se : {kSeA, kSeB})
        Execute("insert into NySubsystemTabel (cpr, se) values (?, ?)", {kOld, se});
    // The table's name takes the place of %s, and the marks are filled in the order they stand.
    // For skiftCpr that is new number, old number, company, so a statement with another order
    // would match the wrong rows or none.
    const testsupport::CTabelRegistrering registrering(
        {.navn = "NySubsystemTabel",
         .skiftCpr = "update %s set cpr = ? where cpr = ? and se = ?",
         .sletMedarbejder = "delete from %s where cpr = ? and se = ?",
         .sletVirksomhed = "delete from %s where se = ?"});
    ASSERT_NE(data::tabelregister::Find("NySubsystemTabel"), nullptr);

    testsupport::CFakeServices fakes;
    EXPECT_EQ(CMedarbejderTabeller(&m_db).ChangeCprNr(kSeA, kOld, "0101809999"),
              AnsatUdfald::Gjort);
    EXPECT_EQ(CountRows(m_db, "NySubsystemTabel", "cpr = ? and se = ?", {"0101809999", kSeA}),
              1);
    // The employee is now found under the new number only, so the deletion has to use that one.
    EXPECT_TRUE(CSletMedarbejderTabeller(&m_db).DeleteMedarbejder("0101809999", kSeA));
    EXPECT_EQ(CountRows(m_db, "NySubsystemTabel", "se = ?", {kSeA}), 0);
    // A null settings pointer is allowed: the rows are deleted without any entry to remove. The
    // first company's row went in the step above and the second's goes here, which leaves the
    // table empty.
    EXPECT_TRUE(CSletVirksomhedTabeller(&m_db, nullptr).DeleteVirksomhed(kSeB));
    EXPECT_EQ(CountRows(m_db, "NySubsystemTabel"), 0);

    // Registering the name again replaces the entry: the table drops out of deletions.
    const std::size_t count = data::tabelregister::Tabeller().size();
    // The new entry has a name but no statements. The unchanged size shows that it took the old
    // one's place and was not added beside it.
    data::tabelregister::Registrer({.navn = "NySubsystemTabel"});
    EXPECT_EQ(data::tabelregister::Tabeller().size(), count);
    Execute("insert into NySubsystemTabel (cpr, se) values (?, ?)", {kOld, kSeA});
    EXPECT_TRUE(CSletVirksomhedTabeller(&m_db, nullptr).DeleteVirksomhed(kSeA));
    EXPECT_EQ(CountRows(m_db, "NySubsystemTabel"), 1);
}

namespace
{

TEST_F(MedarbejderTabellerTest, TablesThatGoFirstAreDeletedBeforeTheRowsTheyReferTo)
{
    // Registered last, it refers to the employee's addition lines, which must still be
    // there when its rows go.
    testsupport::CreateFixtureTable(m_db, "Henvisning", testsupport::TextFields({"ref"}));
    // The row carries only the CPR number; which company it belongs to can be told only through
    // Tillaeg_fradrag.
    Execute("insert into Henvisning (ref) values (?)", {kOld});
    // Were Tillaeg_fradrag emptied first, the inner select would find nothing and the row in
    // Henvisning would stay. The flag foerst puts this entry ahead even though it is registered
    // last.
    const testsupport::CTabelRegistrering registrering(
        {.navn = "Henvisning",
         .foerst = true,
         .sletMedarbejder = "delete from %s where ref in (select cpr_nr from Tillaeg_fradrag "
                            "where cpr_nr = ? and se_nr = ?)"});

    // The order itself: the tables that go first, then the rest, each in registration order.
    const auto& tabeller = data::tabelregister::Tabeller();
    std::vector<const data::tabelregister::Tabel*> expected;
    // Two passes keep the registration order within each group. With A, B, C and D registered and
    // B and D marked foerst, the result is B, D, A, C.
    for (const bool foerst : {true, false})
        for (const auto& t : tabeller)
            if (t.foerst == foerst)
                expected.push_back(&t);
    // The pointers themselves are compared, so the order has to refer to the register's own
    // entries and not to copies of them.
    EXPECT_EQ(data::tabelregister::Raekkefoelge(), expected);
    EXPECT_EQ(expected.front()->navn, "GemImportLinje");

    testsupport::CFakeServices fakes;
    ASSERT_TRUE(CSletMedarbejderTabeller(&m_db).DeleteMedarbejder(kOld, kSeA));
    EXPECT_EQ(CountRows(m_db, "Henvisning"), 0);
    EXPECT_EQ(CountRows(m_db, "Tillaeg_fradrag", "se_nr = ?", {kSeA}), 0);
}

// A fixture of its own, because the constructor of MedarbejderTabellerTest fills the register and
// this test needs it empty.
class TabelRegisterDeathTest : public testsupport::DatabaseTest
{
};

TEST_F(TabelRegisterDeathTest, AnOperationOnAnEmptyRegisterStopsTheProgram)
{
    // Run in a fresh process, where nothing has registered the tables yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // In the threadsafe style the child process starts the program anew and runs this test alone.
    // A plain fork would take over the parent's memory, with a register that earlier tests may
    // have filled.
    EXPECT_DEATH((void)CSletMedarbejderTabeller(&m_db).DeleteMedarbejder(kOld, kSeA),
                 "Programfejl: tabelregistret er tomt");
}

} // namespace

TEST_F(MedarbejderTabellerTest, AChangeThatCannotBeCommittedIsToldByItsCause)
{
    testsupport::CFakeServices fakes;
    CSettings settings;
    settings.firmaer.push_back(std::make_unique<CFirmaSettings>(kSeA));
    // One operation, with a name for the trace and its outcome as a bool. ChangeCprNr returns an
    // AnsatUdfald, so its call is turned into one by comparing with Gjort.
    struct Kald
    {
        const char* navn;
        std::function<bool()> aendring;
    };
    const Kald kald[] = {
        {"ChangeCprNr",
         [&] {
             return CMedarbejderTabeller(&m_db).ChangeCprNr(kSeA, kOld, "0101809999")
                    == AnsatUdfald::Gjort;
         }},
        {"DeleteMedarbejder",
         [&] { return CSletMedarbejderTabeller(&m_db).DeleteMedarbejder(kOld, kSeA); }},
        {"DeleteVirksomhed",
         [&] { return CSletVirksomhedTabeller(&m_db, &settings).DeleteVirksomhed(kSeA); }},
        {"ReKey", [&] { return firmatabeller::ReKey(&m_db, kSeA, "87654321", "Firma " + kSeA); }},
        {"DeleteRun", [&] { return CStatinfoTabel(&m_db).DeleteRun(1, true, blik::Laes(m_db.GetDatabase())); }},
    };
    // Where the failure strikes, the SQLite result code it gives, and the part of the message that
    // must follow from that code.
    struct Aarsag
    {
        const char* hvor;
        int kode;
        const char* tekst;
    };
    // A full disk and a disk error meet the commit; another workstation's lock the begin.
    const Aarsag aarsager[] = {
        {"COMMIT", SQLITE_FULL, "\n\nDisken med databasen er fuld (mappen "},
        {"COMMIT", SQLITE_IOERR, "\n\nDisken med databasen meldte en fejl ved skrivning."},
        {"BEGIN", SQLITE_BUSY, "\n\nEn anden arbejdsstation skriver i databasen"},
    };
    // The tables bring older columns up to date as they are first made: that is done first.
    {
        // Making the objects is enough to have that work done. Left to the loop, it could run into
        // the planned failure in place of the operation being tested.
        CMedarbejderTabeller medarbejder(&m_db);
        CSletMedarbejderTabeller slet(&m_db);
        CSletVirksomhedTabeller virksomhed(&m_db, &settings);
        CVirksomhedTabeller se(&m_db, {"Virksomhedsdata"});
    }
    // Taken once for all 15 combinations of three causes and five operations. Each failed
    // operation must leave the data as it was, or the next one would start from something else.
    const auto before = Snapshot();
    for (const Aarsag& aarsag : aarsager)
        for (const Kald& k : kald)
        {
            SCOPED_TRACE(std::string(k.navn) + " " + aarsag.tekst);
            // Only a part of the message is given: the table's name in front differs between
            // operations, and the text for a full disk stops just before the folder.
            m_messages.Expect(" kunne ikke skrives." + std::string(aarsag.tekst));
            {
                // The failure is planned for this block only, so the snapshot below reads the
                // database without it.
                db::CPlannedStepFailure fejl({aarsag.hvor, "", aarsag.kode, 1, 1});
                EXPECT_FALSE(k.aendring());
                // Exactly one step failed, which shows that the planned failure was met and that
                // the operation did not run into it again.
                EXPECT_EQ(db::FailedSteps(), 1);
            }
            EXPECT_TRUE(m_messages.AllShown());
            EXPECT_EQ(Snapshot(), before);
            // DeleteVirksomhed is the one operation given these settings, and it may not drop the
            // entry when its commit fails.
            EXPECT_NE(settings.FindFirma(kSeA), nullptr);
        }
    // A full disk is never told as a lock.
    for (const std::string& shown : m_messages.Shown())
    {
        // Goes through the messages of all the rounds; those about another workstation are passed
        // over, since they may speak of a lock.
        if (shown.find("Disken") != std::string::npos)
        {
            EXPECT_EQ(shown.find("låst"), std::string::npos) << shown;
        }
    }
}
