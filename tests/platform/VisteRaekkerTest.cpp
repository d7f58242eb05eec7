/*
 * Checks how rows a user has been shown are compared with the database before a change is written,
 * when two connections share one file. Each case builds a fresh file, lets A read the lines of
 * employee 1, runs a step of A's, B's or both, and asks A for a verdict. Tjek judges given rows,
 * TjekAlle the whole set a condition selects, and TjekFelter some columns of one row. The answer
 * is Som where nothing but A's own stores touched what is judged, Aendret where B's change did,
 * and Borte where a given row is gone.
 */
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/VisteRaekker.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace platform::db;

namespace
{

// Two workstations on one file: A, whose user saw the rows, and B.
class VisteRaekkerTest : public testsupport::ProgramFolderTest
{
protected:
    // A fresh file with the lines 1 (0.3) and 2 (50000) of employee "1" and line 3 of "2".
    void Ny(const std::string& navn)
    {
        // Both connections let go of the previous case's file before A makes the next one. On a
        // test's first call neither has been opened, so Close must also work on a closed database.
        m_a.Close();
        m_b.Close();
        const std::string sti = m_folder.File(navn + ".mdb").string();
        m_a.Create(sti);
        m_a.Run("CREATE TABLE Linje (se_nr TEXT, tekst TEXT, beloeb DOUBLE, "
              "CHECK (beloeb < 100000))");
        m_a.Run("INSERT INTO Linje VALUES ('1', 'Løn', 0.3), ('1', 'Bonus', 50000), "
              "('2', 'Løn', 100)");
        m_b.Open(sti, false, "");
    }
    std::vector<VistRaekke> Linjer(const std::string& seNr)
    {
        return LaesViste(m_a, "Linje", "se_nr = ?", {seNr});
    }

    CDaoDatabase m_a;
    CDaoDatabase m_b;
};

using Skridt = std::function<void(CDaoDatabase& a, CDaoDatabase& b)>;
// One statement of A's, or of B's.
Skridt A(std::string sql)
{
    // The statement is captured by value, since the step runs after this function has returned.
    return [sql](CDaoDatabase& a, CDaoDatabase&) { a.Execute(sql); };
}
Skridt B(std::string sql)
{
    return [sql](CDaoDatabase&, CDaoDatabase& b) { b.Execute(sql); };
}

// One case of the tables below. imens runs between A's reading of the rows and A's check, and
// ventet is the verdict the check must give.
struct Tilfaelde
{
    const char* navn;
    Skridt imens;
    Syn ventet;
};

TEST_F(VisteRaekkerTest, ARowChangedOnlyByThisConnectionsOwnStoresIsTheRowShown)
{
    const Tilfaelde tilfaelde[] = {
        {"A stores another amount",
         A("UPDATE Linje SET beloeb = 7 WHERE rowid = 1"),
         Syn::Som},
        {"A stores twice, in a transaction of its own each",
         [](CDaoDatabase& a, CDaoDatabase&) {
             a.Execute("UPDATE Linje SET beloeb = 7 WHERE rowid = 1");
             CTransaction t(a);
             a.Execute("UPDATE Linje SET tekst = 'Tillæg' WHERE rowid = 1");
             t.Commit();
         },
         Syn::Som},
        {"A stores and puts the amount back",
         [](CDaoDatabase& a, CDaoDatabase&) {
             a.Execute("UPDATE Linje SET beloeb = 7 WHERE rowid = 1");
             a.Execute("UPDATE Linje SET beloeb = 0.3 WHERE rowid = 1");
         },
         Syn::Som},
        {"B stores",
         B("UPDATE Linje SET tekst = 'B' WHERE rowid = 1"),
         Syn::Aendret},
        {"A stores, then B",
         [](CDaoDatabase& a, CDaoDatabase& b) {
             a.Execute("UPDATE Linje SET beloeb = 7 WHERE rowid = 1");
             b.Execute("UPDATE Linje SET tekst = 'B' WHERE rowid = 1");
         },
         Syn::Aendret},
        {"B stores, then A stores another field over it",
         [](CDaoDatabase& a, CDaoDatabase& b) {
             b.Execute("UPDATE Linje SET tekst = 'B' WHERE rowid = 1");
             // This update leaves the text 'B' in the row, which A's user never saw, so being the
             // last to write does not make the row A's own.
             a.Execute("UPDATE Linje SET beloeb = 7 WHERE rowid = 1");
         },
         Syn::Aendret},
        {"B changes the amount beyond its fifteenth digit",
         [](CDaoDatabase&, CDaoDatabase& b) {
             // As a double 0.1 + 0.2 is 0.30000000000000004, while the row holds 0.3. Written with
             // fifteen digits the two are alike, so the comparison has to use the full value.
             b.Execute("UPDATE Linje SET beloeb = ? WHERE rowid = 1", {0.1 + 0.2});
         },
         Syn::Aendret},
        {"A's store rolled back, then B stores what A had written",
         [](CDaoDatabase& a, CDaoDatabase& b) {
             {
                 // t goes out of scope without Commit, which undoes the store. A must then forget
                 // the 7 as its own, or B's identical 7 would pass for A's store.
                 CTransaction t(a);
                 a.Execute("UPDATE Linje SET beloeb = 7 WHERE rowid = 1");
             }
             b.Execute("UPDATE Linje SET beloeb = 7 WHERE rowid = 1");
         },
         Syn::Aendret},
        {"A's nested step undone inside a store that commits, then B stores what it wrote",
         [](CDaoDatabase& a, CDaoDatabase& b) {
             {
                 CTransaction t(a);
                 {
                     CTransaction trin(a);
                     a.Execute("UPDATE Linje SET beloeb = 7 WHERE rowid = 1");
                 }
                 a.Execute("UPDATE Linje SET beloeb = 8 WHERE rowid = 3");
                 t.Commit();
             }
             b.Execute("UPDATE Linje SET beloeb = 7 WHERE rowid = 1");
         },
         Syn::Aendret},
        {"A's statement refused by the engine halfway, then B stores what it wrote first",
         [](CDaoDatabase& a, CDaoDatabase& b) {
             EXPECT_THROW(a.Execute("UPDATE Linje SET beloeb = beloeb + 60000 WHERE se_nr = '1'"),
                          CDaoException);
             b.Execute("UPDATE Linje SET beloeb = ? WHERE rowid = 1", {0.3 + 60000});
         },
         Syn::Aendret},
        {"A deletes the row", A("DELETE FROM Linje WHERE rowid = 1"),
         Syn::Borte},
    };
    // Numbers the file names, so that no case meets rows left by another.
    int nr = 0;
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.navn);
        Ny("raekke" + std::to_string(++nr));
        const std::vector<VistRaekke> vist = Linjer("1");
        ASSERT_EQ(vist.size(), 2u);
        t.imens(m_a, m_b);
        EXPECT_EQ(Tjek(m_a, {vist.front()}), t.ventet);
        // B reads the rows as they are now: A's stores are another workstation's to it.
        if (t.ventet == Syn::Som)
        {
            Ny("b-vist" + std::to_string(nr));
            const std::vector<VistRaekke> bVist = LaesViste(m_b, "Linje", "se_nr = ?", {"1"});
            m_a.Execute("UPDATE Linje SET beloeb = 7 WHERE rowid = 1");
            EXPECT_EQ(Tjek(m_b, {bVist.front()}), Syn::Aendret);
        }
    }
}

TEST_F(VisteRaekkerTest, TheRowsAConditionSelectsAreThoseShownButForThisConnectionsOwnStores)
{
    const Tilfaelde tilfaelde[] = {
        {"A adds a line (a whole amount in a column of decimals)",
         A("INSERT INTO Linje VALUES ('1', 'Ny', 7)"),
         Syn::Som},
        {"A deletes a line", A("DELETE FROM Linje WHERE rowid = 2"),
         Syn::Som},
        {"A moves a line to another employee",
         A("UPDATE Linje SET se_nr = '2' WHERE rowid = 2"),
         Syn::Som},
        {"A changes a line, and a line of another employee",
         [](CDaoDatabase& a, CDaoDatabase& b) {
             a.Execute("UPDATE Linje SET beloeb = 9 WHERE rowid = 1");
             b.Execute("UPDATE Linje SET beloeb = 9 WHERE rowid = 3");
         },
         Syn::Som},
        {"B adds a line", B("INSERT INTO Linje VALUES ('1', 'Bonus', 10000)"),
         Syn::Aendret},
        {"B deletes a line", B("DELETE FROM Linje WHERE rowid = 2"),
         Syn::Aendret},
        {"B moves a line to another employee",
         B("UPDATE Linje SET se_nr = '2' WHERE rowid = 2"),
         Syn::Aendret},
        {"B moves a line of another employee here",
         B("UPDATE Linje SET se_nr = '1' WHERE rowid = 3"),
         Syn::Aendret},
        {"A adds a line, then B changes it",
         [](CDaoDatabase& a, CDaoDatabase& b) {
             a.Execute("INSERT INTO Linje VALUES ('1', 'Ny', 7)");
             b.Execute("UPDATE Linje SET beloeb = 8 WHERE tekst = 'Ny'");
         },
         Syn::Aendret},
        {"A deletes a line, B makes one with the same fields",
         [](CDaoDatabase& a, CDaoDatabase& b) {
             a.Execute("DELETE FROM Linje WHERE rowid = 2");
             // The set again holds a Bonus of 50000, so neither the number of rows nor their
             // fields tell it from the set shown. The row is still B's, not the one the user saw.
             b.Execute("INSERT INTO Linje VALUES ('1', 'Bonus', 50000)");
         },
         Syn::Aendret},
    };
    int nr = 0;
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.navn);
        Ny("linjer" + std::to_string(++nr));
        const std::vector<VistRaekke> vist = Linjer("1");
        ASSERT_EQ(vist.size(), 2u);
        t.imens(m_a, m_b);
        // Begun after the step, since several steps write through B to the same file. It is not
        // committed and ends with the loop body, before Ny closes the file for the next case.
        CTransaction skriv(m_a);
        EXPECT_EQ(TjekAlle(m_a, "Linje", "se_nr = ?", {"1"}, vist, StandAf(vist)), t.ventet);
    }
}

TEST_F(VisteRaekkerTest, AChangeOfSomeColumnsIsRefusedWhenAnotherWorkstationChangedOneOfThem)
{
    // The line's text ("Løn", a text whose length the bytes before it give) is what the
    // change writes.
    const Tilfaelde tilfaelde[] = {
        {"B changes the amount", B("UPDATE Linje SET beloeb = 8 WHERE rowid = 1"), Syn::Som},
        {"B changes the text", B("UPDATE Linje SET tekst = 'Ferie' WHERE rowid = 1"),
         Syn::Aendret},
        {"B changes the text to one of other bytes of the same length",
         B("UPDATE Linje SET tekst = 'Lon' WHERE rowid = 1"), Syn::Aendret},
        {"B clears the text", B("UPDATE Linje SET tekst = NULL WHERE rowid = 1"), Syn::Aendret},
        // The own store of the text stays this workstation's, whatever B stored beside it.
        {"A changes the text, B the amount",
         [](CDaoDatabase& a, CDaoDatabase& b) {
             a.Execute("UPDATE Linje SET tekst = 'Ferie' WHERE rowid = 1");
             b.Execute("UPDATE Linje SET beloeb = 8 WHERE rowid = 1");
         },
         Syn::Som},
        {"A changes the text, B changes it after",
         [](CDaoDatabase& a, CDaoDatabase& b) {
             a.Execute("UPDATE Linje SET tekst = 'Ferie' WHERE rowid = 1");
             b.Execute("UPDATE Linje SET tekst = 'Sygdom' WHERE rowid = 1");
         },
         Syn::Aendret},
        {"A changes the text", A("UPDATE Linje SET tekst = 'Ferie' WHERE rowid = 1"), Syn::Som},
        {"B deletes the line", B("DELETE FROM Linje WHERE rowid = 1"), Syn::Borte},
    };
    int nr = 0;
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.navn);
        Ny("felter" + std::to_string(++nr));
        const std::vector<VistRaekke> vist = Linjer("1");
        ASSERT_EQ(vist.size(), 2u);
        t.imens(m_a, m_b);
        CTransaction skriv(m_a);
        // The column is given in capitals though the table has it in small letters, so names must
        // match without regard to case. The verdict covers this column alone, which is why a new
        // amount from B gives Som.
        EXPECT_EQ(TjekFelter(m_a, vist.front(), {"TEKST"}), t.ventet);
    }
}

} // namespace
