#include "platform/db/Aendring.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoRecordset.h"
#include "platform/db/VisteRaekker.h"

#include "common/TestSupport.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace platform::db;

namespace
{

/// Every write the layer tells while it lives, as "names | table | statement", the table as
/// "art table" (with "file." before it when not the main file) when the engine's authorizer
/// told it.
class CSkrivninger
{
public:
    CSkrivninger()
        : m_forrige(SetSkriveIagttager([this](const Skrivning& s) {
              std::string navne;
              for (const std::string& n : s.aendringer)
                  navne += (navne.empty() ? "" : " > ") + n;
              std::string tabel(s.tabel);
              if (!s.art.empty())
              {
                  const bool hovedfil = s.fil.empty() || s.fil == "main";
                  tabel = std::string(s.art) + (s.tabel.empty() ? "" : " ")
                          + (hovedfil || s.tabel.empty() ? "" : std::string(s.fil) + ".")
                          + tabel;
              }
              m_set.push_back(navne + " | " + tabel + " | " + std::string(s.sql.substr(0, 20)));
          }))
    {
    }
    ~CSkrivninger() { SetSkriveIagttager(m_forrige); }
    CSkrivninger(const CSkrivninger&) = delete;
    CSkrivninger& operator=(const CSkrivninger&) = delete;

    std::vector<std::string> Tag()
    {
        std::vector<std::string> set;
        set.swap(m_set);
        return set;
    }

private:
    std::function<void(const Skrivning&)> m_forrige;
    std::vector<std::string> m_set;
};

class AendringTest : public testsupport::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        m_path = m_folder.File("loendb.mdb").string();
        m_db.Create(m_path);
        m_db.Run("CREATE TABLE Firma (se_nr TEXT, navn TEXT)");
        m_db.Run("INSERT INTO Firma VALUES ('11111111', 'Anden A/S')");
    }

    std::string m_path;
    CDaoDatabase m_db;
};

TEST_F(AendringTest, EveryWriteIsToldWithTheChangesRunningHoweverItIsMade)
{
    CSkrivninger skrivninger;
    {
        const CAendring ydre("Ydre::Gem", platform::db::kUdenSkaerm);
        const CAendring indre("Indre::Skriv", platform::db::kUdenSkaerm);
        m_db.Execute("UPDATE Firma SET navn = ? WHERE se_nr = ?", {"Ny A/S", "11111111"});
    }
    // Told as the engine's authorizer saw it prepared, before it runs, then each row it
    // changed with its table; the names are the source file relative to the tree with the
    // name given, outermost first.
    const std::string navne =
        "tests/platform/AendringTest.cpp Ydre::Gem > tests/platform/AendringTest.cpp "
        "Indre::Skriv";
    EXPECT_EQ(skrivninger.Tag(), (std::vector<std::string>{
                                     navne + " | update Firma | UPDATE Firma SET nav",
                                     navne + " |  | UPDATE Firma SET nav",
                                     navne + " | Firma | UPDATE Firma SET nav"}));

    // A read is no write; an update that meets no row is still a write of its change.
    (void)m_db.Execute("SELECT count(*) FROM Firma");
    EXPECT_TRUE(skrivninger.Tag().empty());
    m_db.Execute("DELETE FROM Firma WHERE se_nr = 'ingen'");
    EXPECT_EQ(skrivninger.Tag(), (std::vector<std::string>{" | delete Firma | DELETE FROM Firma WH",
                                                           " |  | DELETE FROM Firma WH"}));

    // A change of the schema, and a row written past the layer on the engine's own handle.
    m_db.Run("CREATE INDEX firma_se ON Firma (se_nr)");
    EXPECT_EQ(skrivninger.Tag(),
              (std::vector<std::string>{" | create index Firma | CREATE INDEX firma_s",
                                        " | reindex firma_se | CREATE INDEX firma_s",
                                        " |  | CREATE INDEX firma_s"}));
    ASSERT_EQ(sqlite3_exec(m_db.Handle(), "INSERT INTO Firma VALUES ('2', 'B')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(skrivninger.Tag(), (std::vector<std::string>{" | insert Firma | ", " | Firma | "}));

    // Transaction control is no write of its own.
    {
        CTransaction t(m_db);
        t.Commit();
    }
    EXPECT_TRUE(skrivninger.Tag().empty());
}

// Writes no row shows: the engine's authorizer tells each as the statement is prepared, with
// its table and the changes running, however the statement reaches the engine.
TEST_F(AendringTest, WritesNoRowShowsAreToldByWhatTheEnginePrepares)
{
    m_db.Run("CREATE TABLE Linje (nr INTEGER)");
    m_db.Run("INSERT INTO Linje VALUES (1)");
    CDaoDatabase anden;
    anden.Open(m_path, false, "");

    struct Tilfaelde
    {
        const char* hvad;
        std::function<void()> skriv;
        /// What the authorizer tells, "art table", in order.
        std::vector<std::string> fortalt;
    };
    const auto exec = [this](const char* sql) {
        return [this, sql] {
            ASSERT_EQ(sqlite3_exec(m_db.Handle(), sql, nullptr, nullptr, nullptr), SQLITE_OK)
                << sqlite3_errmsg(m_db.Handle());
        };
    };
    const Tilfaelde tilfaelde[] = {
        // The engine empties a table without visiting its rows: no row is told.
        {"a delete without a where", [this] { m_db.Execute("DELETE FROM Linje"); },
         {"delete Linje"}},
        {"a dropped table", [this] { m_db.Execute("DROP TABLE Linje"); },
         {"drop table Linje", "delete Linje"}},
        {"a pragma that changes what the file stores",
         [this] { m_db.Run("PRAGMA user_version = 7"); }, {"pragma user_version"}},
        {"a deleting statement given to a read",
         [this] {
             // It writes outside a transaction of the layer: with another program running
             // the engine rolls it back (the record could not take its rows), told all the
             // same.
             CDaoRecordset laes(&m_db);
             EXPECT_THROW(laes.OpenSql("DELETE FROM Firma"), CDaoException);
         },
         {"delete Firma"}},
        {"a temporary table dropped through the engine's handle",
         [exec] {
             exec("CREATE TEMP TABLE Kopi (nr INTEGER)")();
             exec("DROP TABLE Kopi")();
         },
         {"create table temp.Kopi", "drop table temp.Kopi", "delete temp.Kopi"}},
        {"a second connection of the layer", [&anden] { anden.Execute("DELETE FROM Firma"); },
         {"delete Firma"}},
    };
    CSkrivninger skrivninger;
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.hvad);
        m_db.Run("CREATE TABLE IF NOT EXISTS Linje (nr INTEGER)");
        m_db.Run("INSERT INTO Linje VALUES (1)");
        m_db.Run("INSERT INTO Firma VALUES ('3', 'C')");
        (void)skrivninger.Tag();
        {
            const CAendring navn("Test::Skriv", platform::db::kUdenSkaerm);
            t.skriv();
        }
        std::vector<std::string> fortalt;
        for (const std::string& s : skrivninger.Tag())
        {
            // "names | art table | statement": those the authorizer told, each under the name.
            const std::size_t a = s.find(" | ");
            const std::size_t b = s.find(" | ", a + 3);
            const std::string tabel = s.substr(a + 3, b - a - 3);
            if (tabel.find(' ') == std::string::npos)
                continue;
            EXPECT_EQ(s.substr(0, a), "tests/platform/AendringTest.cpp Test::Skriv") << s;
            // A statement the engine prepares again (the other connection found the schema
            // changed) is told again.
            if (std::find(fortalt.begin(), fortalt.end(), tabel) == fortalt.end())
                fortalt.push_back(tabel);
        }
        EXPECT_EQ(fortalt, t.fortalt);
    }
}

// The authorizer taken off the connection (as code reaching the engine past the layer could):
// a table dropped inside a change is still told at its commit, by the engine's count of
// schema changes.
TEST_F(AendringTest, AChangeOfTheSchemaPastTheAuthorizerIsToldAtTheCommit)
{
    m_db.Run("CREATE TABLE Linje (nr INTEGER)");
    sqlite3_set_authorizer(m_db.Handle(), nullptr, nullptr);
    CSkrivninger skrivninger;
    {
        const CAendring navn("Test::Skriv", platform::db::kUdenSkaerm);
        CTransaction t(m_db);
        ASSERT_EQ(sqlite3_exec(m_db.Handle(), "DROP TABLE Linje", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        t.Commit();
    }
    const std::vector<std::string> fortalt = skrivninger.Tag();
    EXPECT_NE(std::find(fortalt.begin(), fortalt.end(),
                        "tests/platform/AendringTest.cpp Test::Skriv | schema sqlite_schema | COMMIT"),
              fortalt.end());
}

// A statement is prepared once and kept: what the engine told of it then is told at every
// run, with the names running at that run; reads, transaction control and the connection's
// own settings are no writes.
TEST_F(AendringTest, AKeptStatementIsToldAtEveryRunUnderItsOwnNames)
{
    CSkrivninger skrivninger;
    for (const char* navn : {"Foerste::Slet", "Anden::Slet"})
    {
        const CAendring aendring(navn, kUdenSkaerm);
        m_db.Execute("DELETE FROM Firma");
        // The rows it deletes are told as well, when there are any; the statement's own
        // reports are what this test is about.
        std::vector<std::string> tag = skrivninger.Tag();
        std::erase_if(tag, [&](const std::string& s) {
            return s == "tests/platform/AendringTest.cpp " + std::string(navn)
                            + " | Firma | DELETE FROM Firma";
        });
        EXPECT_EQ(tag,
                  (std::vector<std::string>{
                      "tests/platform/AendringTest.cpp " + std::string(navn)
                          + " | delete Firma | DELETE FROM Firma",
                      "tests/platform/AendringTest.cpp " + std::string(navn)
                          + " |  | DELETE FROM Firma"}));
    }
    for (const char* laes : {"SELECT * FROM Firma", "PRAGMA user_version", "PRAGMA journal_mode",
                             "PRAGMA synchronous = FULL", "BEGIN", "SAVEPOINT sp",
                             "RELEASE sp", "COMMIT"})
    {
        SCOPED_TRACE(laes);
        m_db.Run(laes);
        EXPECT_TRUE(skrivninger.Tag().empty());
    }
}

TEST_F(AendringTest, ARowShownIsKnownByItsIdAndEveryField)
{
    const std::vector<VistRaekke> vist = LaesViste(m_db, "Firma", "se_nr = ?", {"11111111"});
    ASSERT_EQ(vist.size(), 1u);
    EXPECT_EQ(Tjek(m_db, vist), Syn::Som);

    CDaoDatabase anden;
    anden.Open(m_path, false, "");
    // Another workstation changes a field, and puts it back.
    anden.Execute("UPDATE Firma SET navn = 'Ændret' WHERE se_nr = '11111111'");
    EXPECT_EQ(Tjek(m_db, vist), Syn::Aendret);
    anden.Execute("UPDATE Firma SET navn = 'Anden A/S' WHERE se_nr = '11111111'");
    EXPECT_EQ(Tjek(m_db, vist), Syn::Som);

    // Removed and made again with the same key: another row (a new id, or the same id with
    // what the other stored).
    anden.Execute("INSERT INTO Firma VALUES ('99', 'Senere')");
    anden.Execute("DELETE FROM Firma WHERE se_nr = '11111111'");
    EXPECT_EQ(Tjek(m_db, vist), Syn::Borte);
    anden.Execute("INSERT INTO Firma VALUES ('11111111', 'Anden A/S')");
    EXPECT_EQ(Tjek(m_db, vist), Syn::Borte);
    const std::vector<VistRaekke> igen = LaesViste(m_db, "Firma", "se_nr = ?", {"11111111"});
    ASSERT_EQ(igen.size(), 1u);
    EXPECT_NE(igen.front().id, vist.front().id);
}

} // namespace
