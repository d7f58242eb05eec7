#include "platform/db/Aendringslog.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/CDaoRecordset.h"
#include "platform/db/StepFailure.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform::db;

namespace
{

// Two running programs on one file: A, whose user read, and B. The file holds an employee
// table (se_nr, cpr_nr), a company table (se_nr), a table that knows an employee by CPR number
// alone and a table without keys.
class AendringslogTest : public testsupport::ProgramFolderTest
{
protected:
    void Ny(const std::string& navn)
    {
        m_a.Close();
        m_b.Close();
        m_sti = m_folder.File(navn + ".mdb").string();
        m_a.Create(m_sti);
        m_a.Run("CREATE TABLE Linje (se_nr TEXT, cpr_nr TEXT, beloeb DOUBLE, "
                "CHECK (beloeb < 100000))");
        m_a.Run("CREATE TABLE Firma (SENR TEXT, navn TEXT)");
        m_a.Run("CREATE TABLE Stat (koersel INTEGER, cprnr TEXT)");
        m_a.Run("CREATE TABLE Indstilling (navn TEXT, vaerdi TEXT)");
        m_a.Run("INSERT INTO Linje VALUES ('1', '0101', 100), ('1', '0202', 200), "
                "('2', '0101', 300)");
        m_a.Run("INSERT INTO Firma VALUES ('1', 'A/S'), ('2', 'ApS')");
        m_b.Open(m_sti, false, "");
    }

    std::string m_sti;
    CDaoDatabase m_a;
    CDaoDatabase m_b;
};

using Skridt = std::function<void(CDaoDatabase& a, CDaoDatabase& b)>;
Skridt A(std::string sql)
{
    return [sql](CDaoDatabase& a, CDaoDatabase&) { a.Execute(sql); };
}
Skridt B(std::string sql)
{
    return [sql](CDaoDatabase&, CDaoDatabase& b) { b.Execute(sql); };
}

const Omfang kAnsat = Omfang::Ansat("1", "0101");
const Omfang kFirma = Omfang::Firma("1");

TEST_F(AendringslogTest, AnotherProgramsCommittedChangeUnderWhatWasReadIsFoundAndNothingElse)
{
    struct Tilfaelde
    {
        const char* navn;
        Skridt imens;
        Omfang omfang;
        std::vector<AndenAendring> ventet;
    };
    const std::vector<AndenAendring> ingen;
    const Tilfaelde tilfaelde[] = {
        {"A's own store", A("UPDATE Linje SET beloeb = 1 WHERE cpr_nr = '0101'"), kAnsat, ingen},
        {"A's own delete of the whole company", A("DELETE FROM Linje WHERE se_nr = '1'"), kFirma,
         ingen},
        {"B's store of the employee", B("UPDATE Linje SET beloeb = 1 WHERE rowid = 1"), kAnsat,
         {{"Linje", "1", "0101"}}},
        {"B's line added under the employee", B("INSERT INTO Linje VALUES ('1', '0101', 5)"),
         kAnsat, {{"Linje", "1", "0101"}}},
        {"B's store of the employee, asked about his company",
         B("UPDATE Linje SET beloeb = 1 WHERE rowid = 1"), kFirma, {{"Linje", "1", "0101"}}},
        {"B's store of the company row", B("UPDATE Firma SET navn = 'X' WHERE SENR = '1'"),
         kFirma, {{"Firma", "1", ""}}},
        {"B's store of the company row is no change of its employee",
         B("UPDATE Firma SET navn = 'X' WHERE SENR = '1'"), kAnsat, ingen},
        {"B's store of the same CPR number in another company", B("UPDATE Linje SET beloeb = 1 "
                                                                  "WHERE rowid = 3"),
         kAnsat, ingen},
        {"B's store of another employee", B("UPDATE Linje SET beloeb = 1 WHERE rowid = 2"),
         kAnsat, ingen},
        {"B moves a line away from the employee: both keys",
         B("UPDATE Linje SET cpr_nr = '0303' WHERE rowid = 1"), kAnsat, {{"Linje", "1", "0101"}}},
        {"B moves a line to the employee", B("UPDATE Linje SET cpr_nr = '0101' WHERE rowid = 2"),
         kAnsat, {{"Linje", "1", "0101"}}},
        {"B's row of a table that knows the employee by CPR number alone",
         B("INSERT INTO Stat VALUES (7, '0101')"), kAnsat, {{"Stat", "", "0101"}}},
        {"B's row of a table without keys", B("INSERT INTO Indstilling VALUES ('a', 'b')"),
         Omfang::Tabel("Indstilling"), {{"Indstilling", "", ""}}},
        {"B's row of a table without keys is under no employee",
         B("INSERT INTO Indstilling VALUES ('a', 'b')"), kAnsat, ingen},
        {"B's store rolled back",
         [](CDaoDatabase&, CDaoDatabase& b) {
             CTransaction t(b);
             b.Execute("UPDATE Linje SET beloeb = 1 WHERE rowid = 1");
         },
         kAnsat, ingen},
        {"B's nested step rolled back inside a store that commits elsewhere",
         [](CDaoDatabase&, CDaoDatabase& b) {
             CTransaction t(b);
             {
                 CTransaction trin(b);
                 b.Execute("UPDATE Linje SET beloeb = 1 WHERE rowid = 1");
             }
             b.Execute("UPDATE Linje SET beloeb = 1 WHERE rowid = 2");
             t.Commit();
         },
         kAnsat, ingen},
        {"B's statement refused halfway by the engine",
         [](CDaoDatabase&, CDaoDatabase& b) {
             EXPECT_THROW(b.Execute("UPDATE Linje SET beloeb = beloeb + 99850 WHERE se_nr = '1'"),
                          CDaoException);
         },
         kAnsat, ingen},
        {"B's commit fails (a full disk)",
         [](CDaoDatabase&, CDaoDatabase& b) {
             const CPlannedStepFailure fuld({"COMMIT", "", SQLITE_FULL, 1});
             CTransaction t(b);
             b.Execute("UPDATE Linje SET beloeb = 1 WHERE rowid = 1");
             EXPECT_THROW(t.Commit(), CDaoException);
         },
         kAnsat, ingen},
        {"B's store that puts back what A had stored is B's",
         [](CDaoDatabase& a, CDaoDatabase& b) {
             a.Execute("UPDATE Linje SET beloeb = 7 WHERE rowid = 1");
             a.Execute("UPDATE Linje SET beloeb = 100 WHERE rowid = 1");
             b.Execute("UPDATE Linje SET beloeb = 7 WHERE rowid = 1");
         },
         kAnsat, {{"Linje", "1", "0101"}}},
    };
    int nr = 0;
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.navn);
        Ny("log" + std::to_string(++nr));
        const Stand stand = LaesStand(m_a);
        t.imens(m_a, m_b);
        CTransaction skriv(m_a);
        EXPECT_EQ(AndresAendringer(m_a, stand, {t.omfang}), t.ventet);
        // To B, A's stores are another program's.
    }
}

TEST_F(AendringslogTest, OwnStoresStayOwnAcrossAReopenAndTheRecordIsEmptiedWhenAlone)
{
    Ny("alene");
    // B reads, A stores, A's file is opened again (as after a new password or compaction).
    const Stand bLaeste = LaesStand(m_b);
    const Stand aLaeste = LaesStand(m_a);
    m_a.Execute("UPDATE Linje SET beloeb = 1 WHERE rowid = 1");
    m_a.Close();
    m_a.Open(m_sti, false, "");
    m_a.Execute("UPDATE Linje SET beloeb = 2 WHERE rowid = 1");
    {
        CTransaction t(m_a);
        EXPECT_FALSE(AndreHarAendret(m_a, aLaeste, {kAnsat}));
    }
    {
        CTransaction t(m_b);
        EXPECT_TRUE(AndreHarAendret(m_b, bLaeste, {kAnsat}));
    }
    // B stores and leaves; A alone on the file opens it again under its open screen: the
    // first write keeps what the screen's question needs and drops A's own entries.
    m_b.Execute("UPDATE Linje SET beloeb = 3 WHERE rowid = 2");
    m_b.Close();
    m_a.Close();
    m_a.Open(m_sti, false, "");
    m_a.Execute("UPDATE Linje SET beloeb = 4 WHERE rowid = 1");
    {
        CTransaction t(m_a);
        EXPECT_EQ(AndresAendringer(m_a, aLaeste, {kFirma}),
                  (std::vector<AndenAendring>{{"Linje", "1", "0202"}}));
    }
    // A new program alone on the file: every earlier entry goes at its first write, and the
    // positions go on growing.
    m_a.Close();
    CDaoDatabase ny;
    ny.Open(m_sti, false, "");
    const Stand foer = LaesStand(ny);
    ny.Execute("INSERT INTO Indstilling VALUES ('a', 'b')");
    sqlite3_stmt* stmt = ny.Prepare("SELECT count(*), min(pos) FROM MSysAendringer");
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 1);
    EXPECT_GT(sqlite3_column_int64(stmt, 1), foer.pos);
    sqlite3_reset(stmt);
}

TEST_F(AendringslogTest, AScreenThatReadBeforeTheOwnEntriesWereRemovedFindsTheNextChange)
{
    Ny("voksende");
    m_b.Close();
    // A's own store is the newest entry when its screen reads; A, alone, opens the file again
    // and writes, which removes its own entries, that one too.
    m_a.Execute("UPDATE Linje SET beloeb = 1 WHERE rowid = 1");
    const Stand laest = LaesStand(m_a);
    m_a.Close();
    m_a.Open(m_sti, false, "");
    m_a.Execute("UPDATE Linje SET beloeb = 2 WHERE rowid = 3");
    // B's store after that stands after what the screen read.
    m_b.Open(m_sti, false, "");
    m_b.Execute("UPDATE Linje SET beloeb = 3 WHERE rowid = 1");
    CTransaction t(m_a);
    EXPECT_EQ(AndresAendringer(m_a, laest, {kAnsat}),
              (std::vector<AndenAendring>{{"Linje", "1", "0101"}}));
}

TEST_F(AendringslogTest, ARowAddedOutsideATransactionKeepsItsOwnIdAfterItsEntryIsWritten)
{
    Ny("id");
    // Outside a transaction the insert commits alone, with its entry written after it: the id
    // asked for afterwards is the added row's, never the entry's.
    m_a.Execute("INSERT INTO Linje VALUES ('1', '0303', 7)");
    EXPECT_EQ(sqlite3_last_insert_rowid(m_a.Handle()), 4);
    CDaoRecordset rs(&m_a);
    rs.OpenSql("SELECT * FROM Linje WHERE rowid = -1");
    rs.AddNew();
    rs.SetFieldValue("se_nr", "1");
    rs.SetFieldValue("cpr_nr", "0404");
    rs.Update();
    EXPECT_EQ(rs.GetLastAddedId(), 5);
    rs.Close();
    sqlite3_stmt* stmt =
        m_a.Prepare("SELECT count(*) FROM MSysAendringer WHERE cpr IN ('0303', '0404')");
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 2);
    sqlite3_reset(stmt);
}

} // namespace
