#include "platform/db/Aendring.h"
#include "platform/db/Aendringslog.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/CDaoRecordset.h"
#include "platform/db/StepFailure.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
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
        m_a.Run("CREATE TABLE Post (a INTEGER, b TEXT, c TEXT)");
        m_a.Run("INSERT INTO Post VALUES (1, 'x', 'y')");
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
        {"B moves a line away from the employee: it is the other's now",
         B("UPDATE Linje SET cpr_nr = '0303' WHERE rowid = 1"), kAnsat, ingen},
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

int Poster(CDaoDatabase& db)
{
    sqlite3_stmt* stmt = db.Prepare("SELECT count(*) FROM MSysAendringer");
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    const int n = sqlite3_column_int(stmt, 0);
    sqlite3_reset(stmt);
    return n;
}

// A change begun with a look is refused at its commit when it updates, deletes or depends on
// a row another running program wrote after the look; nothing of it is committed. The same
// change after a store of A's own, or without a look, goes through.
TEST_F(AendringslogTest, TheCommitRefusesARowAnotherProgramWroteAfterTheLookAndNothingElse)
{
    struct Tilfaelde
    {
        const char* navn;
        Skridt imens;
        std::function<void(CDaoDatabase&)> aendring;
        bool afvist;
    };
    const auto sletAnsat = [](CDaoDatabase& a) {
        a.Execute("DELETE FROM Linje WHERE se_nr = '1' AND cpr_nr = '0101'");
        a.Execute("DELETE FROM Stat WHERE cprnr = '0101'");
    };
    const auto retLinje = [](CDaoDatabase& a) { a.Execute("UPDATE Linje SET beloeb = 9 WHERE rowid = 1"); };
    const Tilfaelde tilfaelde[] = {
        {"B's store of the row A writes", B("UPDATE Linje SET beloeb = 1 WHERE rowid = 1"), retLinje, true},
        {"A's own store of the row", A("UPDATE Linje SET beloeb = 1 WHERE rowid = 1"), retLinje, false},
        {"B's store of another row", B("UPDATE Linje SET beloeb = 1 WHERE rowid = 2"), retLinje, false},
        {"B's line added under the employee A deletes", B("INSERT INTO Linje VALUES ('1', '0101', 5)"),
         sletAnsat, true},
        {"B's row of a table that knows him by CPR alone", B("INSERT INTO Stat VALUES (7, '0101')"),
         sletAnsat, true},
        {"B's line of another employee", B("INSERT INTO Linje VALUES ('1', '0202', 5)"), sletAnsat,
         false},
        {"B's store of the row A depends on",
         B("UPDATE Firma SET navn = 'Y' WHERE SENR = '1'"),
         [](CDaoDatabase& a) {
             Afhaenger(a, "Firma", "SENR = ?", {"1"});
             a.Execute("INSERT INTO Linje VALUES ('1', '0101', 5)");
         },
         true},
        {"B's store of a row A read again and merged itself",
         B("UPDATE Linje SET beloeb = 1 WHERE rowid = 1"),
         [](CDaoDatabase& a) {
             Kendt(a, "Linje", 1);
             a.Execute("UPDATE Linje SET beloeb = 9 WHERE rowid = 1");
         },
         false},
        {"B's store rolled back", [](CDaoDatabase&, CDaoDatabase& b) {
             CTransaction t(b);
             b.Execute("UPDATE Linje SET beloeb = 1 WHERE rowid = 1");
         }, retLinje, false},
    };
    int nr = 0;
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.navn);
        Ny("tjek" + std::to_string(++nr));
        const Stand blik = LaesStand(m_a);
        t.imens(m_a, m_b);
        const auto linjer = [this] {
            sqlite3_stmt* stmt = m_b.Prepare("SELECT count(*), total(beloeb) FROM Linje");
            EXPECT_EQ(sqlite3_step(stmt), SQLITE_ROW);
            const double v = sqlite3_column_int(stmt, 0) * 1e6 + sqlite3_column_double(stmt, 1);
            sqlite3_reset(stmt);
            return v;
        };
        const double foer = linjer();
        try
        {
            const CAendring navn("AendringslogTest", blik);
            CTransaction tr(m_a);
            t.aendring(m_a);
            tr.Commit();
            EXPECT_FALSE(t.afvist);
        }
        catch (const CAndenArbejdsstation& e)
        {
            EXPECT_TRUE(t.afvist);
            EXPECT_EQ(e.GetJetError(), jet::kAndenArbejdsstation);
            EXPECT_FALSE(e.Aendringer().empty());
            EXPECT_EQ(linjer(), foer);
        }
        // Without a look (a run over everything) the same change goes through.
        if (t.afvist)
        {
            CTransaction tr(m_a);
            t.aendring(m_a);
            EXPECT_NO_THROW(tr.Commit());
        }
    }
}

TEST_F(AendringslogTest, TheRecordKeepsOnlyWhatARunningProgramsLookCanReach)
{
    Ny("graense");
    // B stays open with no screen: A's stores are recorded for B, and removed as soon as no
    // look can reach them.
    for (int i = 0; i < 50; ++i)
        m_a.Execute("INSERT INTO Linje VALUES ('1', '0909', " + std::to_string(i) + ")");
    EXPECT_LE(Poster(m_a), 1);
    // A look of B holds what was written after it, an entry per transaction, until the look
    // goes.
    {
        const Stand bBlik = LaesStand(m_b);
        for (int i = 0; i < 20; ++i)
            m_a.Execute("UPDATE Linje SET beloeb = " + std::to_string(i) + " WHERE rowid <= 3");
        EXPECT_EQ(Poster(m_a), 20);
        const CAendring navn("AendringslogTest", bBlik);
        CTransaction tr(m_b);
        m_b.Execute("DELETE FROM Linje WHERE rowid = 2");
        EXPECT_THROW(tr.Commit(), CAndenArbejdsstation);
    }
    m_a.Execute("UPDATE Linje SET beloeb = 1 WHERE rowid = 1");
    EXPECT_LE(Poster(m_a), 1);
    // A program that starts while another keeps a look removes nothing that look needs.
    const Stand bBlik = LaesStand(m_b);
    m_a.Execute("UPDATE Linje SET beloeb = 5 WHERE rowid = 2");
    m_a.Close();
    CDaoDatabase c;
    c.Open(m_sti, false, "");
    c.Execute("UPDATE Linje SET beloeb = 6 WHERE rowid = 3");
    {
        const CAendring navn("AendringslogTest", bBlik);
        CTransaction tr(m_b);
        m_b.Execute("DELETE FROM Linje WHERE rowid = 2");
        EXPECT_THROW(tr.Commit(), CAndenArbejdsstation);
    }
    // Alone, a program records nothing, and what no look of its own can reach goes.
    m_b.Close();
    c.Execute("UPDATE Linje SET beloeb = 7 WHERE rowid = 3");
    EXPECT_EQ(Poster(c), 0);
}

TEST_F(AendringslogTest, ARolledBackTransactionsRowsNeverReachTheNextCommit)
{
    Ny("rulning");
    {
        CTransaction t(m_a);
        m_a.Execute("UPDATE Linje SET beloeb = 1 WHERE rowid = 1");
    }
    const Stand bBlik = LaesStand(m_b);
    m_a.Execute("UPDATE Linje SET beloeb = 2 WHERE rowid = 2");
    // Only row 2 is A's since B's look: B's store of row 1 goes through.
    const CAendring navn("AendringslogTest", bBlik);
    CTransaction tr(m_b);
    m_b.Execute("UPDATE Linje SET beloeb = 3 WHERE rowid = 1");
    EXPECT_NO_THROW(tr.Commit());
}

TEST_F(AendringslogTest, AProgramWithoutAPlaceInTheUsersFileIsKnownToTheOthers)
{
    Ny("uden");
    m_b.Close();
    // B's place is taken from it (a file system without the locks would give none).
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(m_sti.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, "INSERT INTO MSysAendringerProgrammer (program, blik) VALUES ('andet', 0)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    m_a.Execute("UPDATE Linje SET beloeb = 2 WHERE rowid = 2");
    EXPECT_EQ(Poster(m_a), 1);
}

TEST_F(AendringslogTest, ARowAddedOutsideATransactionKeepsItsOwnIdAfterItsEntryIsWritten)
{
    Ny("id");
    // Outside a transaction the insert commits alone, with its entry written after it: the id
    // asked for afterwards is the added row's, never the entry's.
    m_a.Execute("INSERT INTO Linje VALUES ('1', '0303', 7)");
    EXPECT_EQ(sqlite3_last_insert_rowid(m_a.Handle()), 4);
    const Stand bBlik = LaesStand(m_b);
    CDaoRecordset rs(&m_a);
    rs.OpenSql("SELECT * FROM Linje WHERE rowid = -1");
    rs.AddNew();
    rs.SetFieldValue("se_nr", "1");
    rs.SetFieldValue("cpr_nr", "0404");
    rs.Update();
    EXPECT_EQ(rs.GetLastAddedId(), 5);
    rs.Close();
    // Its entry was written with its keys.
    CTransaction skriv(m_b);
    EXPECT_EQ(AndresAendringer(m_b, bBlik, {Omfang::Ansat("1", "0404")}),
              (std::vector<AndenAendring>{{"Linje", "1", "0404"}}));
}

} // namespace

namespace
{

TEST_F(AendringslogTest, AWritePastTheLayerIsRefusedWhileAnotherProgramRunsAndNeverReachesALaterCommit)
{
    Ny("forbi");
    const Stand bBlik = LaesStand(m_b);
    // A statement on the engine's handle commits alone, where the record cannot take its
    // entry: with B running the engine rolls it back.
    EXPECT_EQ(sqlite3_exec(m_a.Handle(), "UPDATE Linje SET beloeb = 1 WHERE rowid = 1", nullptr,
                           nullptr, nullptr),
              SQLITE_CONSTRAINT_COMMITHOOK);
    // Nothing of it is left for A's next commit, and B's store of the row goes through.
    m_a.Execute("UPDATE Linje SET beloeb = 2 WHERE rowid = 2");
    {
        const CAendring navn("AendringslogTest", bBlik);
        CTransaction tr(m_b);
        m_b.Execute("UPDATE Linje SET beloeb = 3 WHERE rowid = 1");
        EXPECT_NO_THROW(tr.Commit());
    }
    // Alone, nobody needs the entry: the write goes through.
    m_b.Close();
    EXPECT_EQ(sqlite3_exec(m_a.Handle(), "UPDATE Linje SET beloeb = 4 WHERE rowid = 1", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
}

TEST_F(AendringslogTest, AProgramAloneAgainChecksItsLookAgainstWhatAnotherWroteAndLeft)
{
    Ny("igen");
    m_b.Close();
    // Alone, A's store empties the record and records nothing.
    m_a.Execute("UPDATE Linje SET beloeb = 1 WHERE rowid = 1");
    const Stand aBlik = LaesStand(m_a);
    // B comes, stores the row after A's look and goes.
    m_b.Open(m_sti, false, "");
    m_b.Execute("UPDATE Linje SET beloeb = 2 WHERE rowid = 1");
    m_b.Close();
    const CAendring navn("AendringslogTest", aBlik);
    CTransaction tr(m_a);
    m_a.Execute("DELETE FROM Linje WHERE rowid = 1");
    EXPECT_THROW(tr.Commit(), CAndenArbejdsstation);
}

} // namespace

namespace
{

/// A change under a look, as a screen's store makes it: whether the layer refused it.
bool Afvist(CDaoDatabase& db, const Stand& blik, const std::string& sql)
{
    try
    {
        const CAendring navn("AendringslogTest", blik);
        CTransaction tr(db);
        db.Execute(sql);
        tr.Commit();
        return false;
    }
    catch (const CAndenArbejdsstation&)
    {
        return true;
    }
}

// The record's unit is the field: another program's change of one field does not refuse a
// change of another; a field both changed, a row deleted or added by the other, does. The
// program's own stores, from any of its screens, never refuse.
TEST_F(AendringslogTest, AnotherProgramsFieldRefusesOnlyAChangeOfThatFieldOrOfTheWholeRow)
{
    struct Tilfaelde
    {
        const char* navn;
        Skridt imens;
        const char* aendring;
        bool afvist;
        std::vector<std::string> andreFelter;
    };
    const Tilfaelde tilfaelde[] = {
        {"B changed b, A changes a", B("UPDATE Post SET b = 'B' WHERE rowid = 1"),
         "UPDATE Post SET a = 2 WHERE rowid = 1", false, {"b"}},
        {"B changed b, A writes its whole row with b as it read it",
         B("UPDATE Post SET b = 'B' WHERE rowid = 1"),
         "UPDATE Post SET a = 2, b = 'x', c = 'y' WHERE rowid = 1", true, {"b"}},
        {"B changed b, A writes its whole row with b as B stored it",
         B("UPDATE Post SET b = 'B' WHERE rowid = 1"),
         "UPDATE Post SET a = 2, b = 'B', c = 'y' WHERE rowid = 1", false, {"b"}},
        {"both change a", B("UPDATE Post SET a = 3 WHERE rowid = 1"),
         "UPDATE Post SET a = 2 WHERE rowid = 1", true, {"a"}},
        {"B changed b and c in two stores, A changes c",
         [](CDaoDatabase&, CDaoDatabase& b) {
             b.Execute("UPDATE Post SET b = 'B' WHERE rowid = 1");
             b.Execute("UPDATE Post SET c = 'C' WHERE rowid = 1");
         },
         "UPDATE Post SET c = 'A' WHERE rowid = 1", true, {"b", "c"}},
        {"B changed b, A deletes the row", B("UPDATE Post SET b = 'B' WHERE rowid = 1"),
         "DELETE FROM Post WHERE rowid = 1", true, {"b"}},
        {"B deleted and added the row again, A changes a",
         [](CDaoDatabase&, CDaoDatabase& b) {
             b.Execute("DELETE FROM Post WHERE rowid = 1");
             b.Execute("INSERT INTO Post (rowid, a, b, c) VALUES (1, 1, 'x', 'y')");
         },
         "UPDATE Post SET a = 2 WHERE rowid = 1", true, {"a", "b", "c"}},
        {"B stored a value equal to the stored one", B("UPDATE Post SET a = 1 WHERE rowid = 1"),
         "UPDATE Post SET a = 2 WHERE rowid = 1", false, {}},
        {"A's own store of a from another screen",
         [](CDaoDatabase& a, CDaoDatabase&) {
             const Stand andenSkaerm = LaesStand(a);
             ASSERT_FALSE(Afvist(a, andenSkaerm, "UPDATE Post SET a = 5 WHERE rowid = 1"));
         },
         "UPDATE Post SET a = 2 WHERE rowid = 1", false, {}},
        {"B's store rolled back",
         [](CDaoDatabase&, CDaoDatabase& b) {
             CTransaction t(b);
             b.Execute("UPDATE Post SET a = 9 WHERE rowid = 1");
             // Rolled back: only b is B's.
         },
         "UPDATE Post SET a = 2 WHERE rowid = 1", false, {}},
    };
    int nr = 0;
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.navn);
        Ny("felt" + std::to_string(++nr));
        const Stand blik = LaesStand(m_a);
        t.imens(m_a, m_b);
        {
            CTransaction laes(m_a);
            EXPECT_EQ(AndreFelter(m_a, blik, "Post", 1), t.andreFelter);
            EXPECT_EQ(AndenSkrevRaekke(m_a, blik, "Post", 1), !t.andreFelter.empty());
        }
        EXPECT_EQ(Afvist(m_a, blik, t.aendring), t.afvist);
    }
}

// The process's start time, as the record keeps it for a program without a place.
long long StartTid(long long pid)
{
    std::ifstream fil("/proc/" + std::to_string(pid) + "/stat");
    std::string linje;
    std::getline(fil, linje);
    std::istringstream resten(linje.substr(linje.rfind(')') + 1));
    std::string felt;
    for (int nr = 3; resten >> felt; ++nr)
        if (nr == 22)
            return std::stoll(felt);
    return -1;
}

std::string Vaert()
{
    char buf[256] = {};
    gethostname(buf, sizeof buf - 1);
    return buf;
}

/// Takes db's place in the users file from it: it runs on, known by its row in the file
/// with its oldest look.
void UdenPlads(CDaoDatabase& db, long long blik, long long pid, long long start,
               const std::string& vaert)
{
    db.Aendringslog()->Afmeld();
    sqlite3_stmt* stmt = db.Prepare("INSERT OR REPLACE INTO MSysAendringerProgrammer "
                                    "(program, blik, vaert, pid, start) VALUES (?, ?, ?, ?, ?)");
    db.Bind(stmt, {db.Program(), blik, vaert, pid, start});
    EXPECT_EQ(sqlite3_step(stmt), SQLITE_DONE);
    sqlite3_reset(stmt);
}

// Each case is a slip of the record that loses another program's change: the stale change
// must be refused (or, for an entry at the look, go through).
TEST_F(AendringslogTest, TheCheckFindsTheNewestChangeOfARowAfterEveryRunningProgramsOldestLook)
{
    struct Tilfaelde
    {
        const char* navn;
        /// Runs the steps; returns whether the stale change was refused.
        std::function<bool(CDaoDatabase& a, CDaoDatabase& b, const std::string& sti)> koer;
        bool afvist;
    };
    const char* retA = "UPDATE Post SET a = 2 WHERE rowid = 1";
    const Tilfaelde tilfaelde[] = {
        {"another program's newest entry of the row is read, not its oldest",
         [&](CDaoDatabase& a, CDaoDatabase& b, const std::string& sti) {
             CDaoDatabase c;
             c.Open(sti, false, "");
             const Stand cBlik = LaesStand(c);
             c.Execute("UPDATE Post SET a = 7 WHERE rowid = 1");
             const Stand blik = LaesStand(a);
             b.Execute("UPDATE Post SET a = 8 WHERE rowid = 1");
             return Afvist(a, blik, retA);
         },
         true},
        {"a row's newest change of a field is kept, not its oldest",
         [&](CDaoDatabase& a, CDaoDatabase& b, const std::string&) {
             // An older look of A keeps B's first change in the record.
             [[maybe_unused]] const Stand aeldre = LaesStand(a);
             b.Execute("UPDATE Post SET a = 7 WHERE rowid = 1");
             const Stand blik = LaesStand(a);
             b.Execute("UPDATE Post SET a = 8 WHERE rowid = 1");
             return Afvist(a, blik, retA);
         },
         true},
        {"a program's oldest look is published, not its newest",
         [&](CDaoDatabase& a, CDaoDatabase& b, const std::string&) {
             const Stand gammel = LaesStand(a);
             b.Execute("UPDATE Post SET a = 7 WHERE rowid = 1");
             [[maybe_unused]] const Stand ny = LaesStand(a);
             b.Execute("UPDATE Post SET b = 'B' WHERE rowid = 1");
             b.Execute("INSERT INTO Post VALUES (3, 'z', 'z')");
             return Afvist(a, gammel, retA);
         },
         true},
        {"the oldest look of a program without a place holds the record",
         [&](CDaoDatabase& a, CDaoDatabase& b, const std::string&) {
             const Stand blik = LaesStand(a);
             UdenPlads(a, blik.pos, ::getpid(), StartTid(::getpid()), Vaert());
             b.Execute("UPDATE Post SET a = 7 WHERE rowid = 1");
             b.Execute("UPDATE Post SET b = 'B' WHERE rowid = 1");
             b.Execute("INSERT INTO Post VALUES (3, 'z', 'z')");
             return Afvist(a, blik, retA);
         },
         true},
        {"an entry at the look is no change after it",
         [&](CDaoDatabase& a, CDaoDatabase& b, const std::string&) {
             b.Execute("UPDATE Post SET a = 7 WHERE rowid = 1");
             const Stand blik = LaesStand(a);
             return Afvist(a, blik, retA);
         },
         false},
        {"an entry at the look is no change after it, for a delete",
         [&](CDaoDatabase& a, CDaoDatabase& b, const std::string&) {
             b.Execute("UPDATE Post SET a = 7 WHERE rowid = 1");
             const Stand blik = LaesStand(a);
             return Afvist(a, blik, "DELETE FROM Post WHERE rowid = 1");
         },
         false},
    };
    int nr = 0;
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.navn);
        Ny("slip" + std::to_string(++nr));
        EXPECT_EQ(t.koer(m_a, m_b, m_sti), t.afvist);
    }
}

// A look read inside a read transaction is held from the transaction's start: another
// program's later commit does not remove the entry of its earlier one, which the look's
// snapshot did not see.
TEST_F(AendringslogTest, ALookReadInAReadTransactionIsHeldFromItsStart)
{
    Ny("snapshot");
    std::optional<Stand> blik;
    {
        CReadTransaction laes(m_a);
        CDaoRecordset rs(&m_a);
        rs.OpenSql("SELECT a FROM Post");
        rs.Close();
        m_b.Execute("UPDATE Post SET a = 7 WHERE rowid = 1");
        m_b.Execute("UPDATE Post SET b = 'B' WHERE rowid = 1");
        m_b.Execute("INSERT INTO Post VALUES (3, 'z', 'z')");
        blik = LaesStand(m_a);
    }
    EXPECT_TRUE(Afvist(m_a, *blik, "UPDATE Post SET a = 2 WHERE rowid = 1"));
}

// A program without a place whose process is gone holds nothing: the next program on the
// same host removes its row, and the record empties at the next commit of a program alone.
// One of another host cannot be proven gone and is kept.
TEST_F(AendringslogTest, AProgramWithoutAPlaceWhoseProcessIsGoneNoLongerHoldsTheRecord)
{
    const pid_t barn = fork();
    if (barn == 0)
        _exit(0);
    ASSERT_GT(barn, 0);
    int status = 0;
    waitpid(barn, &status, 0);
    struct Tilfaelde
    {
        const char* navn;
        long long pid;
        long long start;
        std::string vaert;
        bool holder;
    };
    const Tilfaelde tilfaelde[] = {
        {"its process is gone", barn, 12345, Vaert(), false},
        {"its process id is another process's now", ::getpid(), StartTid(::getpid()) + 1, Vaert(),
         false},
        {"it runs", ::getpid(), StartTid(::getpid()), Vaert(), true},
        {"it runs on another host", barn, 12345, Vaert() + "-andet", true},
    };
    int nr = 0;
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.navn);
        Ny("doed" + std::to_string(++nr));
        const Stand blik = LaesStand(m_b);
        m_a.Execute("UPDATE Post SET a = 7 WHERE rowid = 1");
        ASSERT_EQ(Poster(m_a), 1);
        // B is known by its row in the file alone, and ends without a goodbye: the row stays.
        UdenPlads(m_b, blik.pos, t.pid, t.start, t.vaert);
        m_b.Close();
        m_a.Execute("UPDATE Post SET a = 8 WHERE rowid = 1");
        EXPECT_EQ(Poster(m_a), t.holder ? 2 : 0);
    }
}

// A file with the record's older form (no columns in its entries) is opened and its record
// made again.
TEST_F(AendringslogTest, AnOlderFormOfTheRecordIsReplaced)
{
    Ny("gammel");
    m_b.Close();
    m_a.Close();
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(m_sti.c_str(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "DROP TABLE MSysAendringer; DROP TABLE MSysAendringerProgrammer;"
                           "CREATE TABLE MSysAendringer (tabel TEXT NOT NULL, id INTEGER NOT NULL, "
                           "program TEXT NOT NULL, pos INTEGER NOT NULL, se TEXT, cpr TEXT, "
                           "PRIMARY KEY (tabel, id, program)) WITHOUT ROWID;"
                           "INSERT INTO MSysAendringer VALUES ('Post', 1, 'x', 1, NULL, NULL);"
                           "CREATE TABLE MSysAendringerProgrammer (program TEXT PRIMARY KEY, "
                           "blik INTEGER)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    m_a.Open(m_sti, false, "");
    m_b.Open(m_sti, false, "");
    const Stand blik = LaesStand(m_a);
    m_b.Execute("UPDATE Post SET b = 'B' WHERE rowid = 1");
    EXPECT_FALSE(Afvist(m_a, blik, "UPDATE Post SET a = 2 WHERE rowid = 1"));
    EXPECT_TRUE(Afvist(m_a, blik, "UPDATE Post SET b = 'A' WHERE rowid = 1"));
}

} // namespace
