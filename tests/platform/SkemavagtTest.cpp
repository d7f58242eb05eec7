#include "platform/db/Aendring.h"
#include "platform/db/Aendringslog.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/CDaoRecordset.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <string>

using namespace platform::db;

namespace
{

// The program's file with a company table, open in program A; program B opens it when a case
// needs another program running.
class SkemavagtTest : public testsupport::ProgramFolderTest
{
public:
    void SetUp() override
    {
        m_sti = m_folder.File("loendb.mdb").string();
        m_a.Create(m_sti);
        m_a.Run("CREATE TABLE Firma (se_nr TEXT, navn TEXT)");
        m_a.Run("INSERT INTO Firma VALUES ('11111111', 'A/S')");
    }

    /// The rows of a statement of the engine's dialect, a line each, its columns by blanks.
    static std::string Raekker(CDaoDatabase& db, const std::string& sql)
    {
        std::string raekker;
        sqlite3_stmt* stmt = db.Prepare(sql);
        while (sqlite3_step(stmt) == SQLITE_ROW)
        {
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                raekker += std::string(t ? t : "") + " ";
            }
            raekker += "\n";
        }
        sqlite3_reset(stmt);
        return raekker;
    }

    /// The file's schema as the engine keeps it: every entry's type, name and text.
    static std::string Skema(CDaoDatabase& db)
    {
        return Raekker(db, "SELECT type, name, sql FROM sqlite_master ORDER BY name");
    }

    int Exec(const std::string& sql)
    {
        return sqlite3_exec(m_a.Handle(), sql.c_str(), nullptr, nullptr, nullptr);
    }

    std::string m_sti;
    CDaoDatabase m_a;
    CDaoDatabase m_b;
};

// A change of the schema made outside a transaction of the layer (on the engine's handle, or
// given to a read) is rolled back while another program runs on the file, whose statements and
// looks were made for the schema as it stood; alone on the file it goes through.
TEST_F(SkemavagtTest, AChangeOfTheSchemaOutsideTheLayerIsRefusedWhileAnotherProgramRuns)
{
    struct Tilfaelde
    {
        const char* hvad;
        std::function<bool(SkemavagtTest&)> aendr;   // true when it went through
    };
    const auto exec = [](const char* sql) {
        return [sql](SkemavagtTest& t) { return t.Exec(sql) == SQLITE_OK; };
    };
    const Tilfaelde tilfaelde[] = {
        {"a table dropped", exec("DROP TABLE Firma")},
        {"a table made", exec("CREATE TABLE Ny (nr INTEGER)")},
        {"a column added", exec("ALTER TABLE Firma ADD COLUMN by TEXT")},
        {"a table renamed", exec("ALTER TABLE Firma RENAME TO Virksomhed")},
        {"an index made", exec("CREATE INDEX firma_navn ON Firma (navn)")},
        {"a trigger made", exec("CREATE TRIGGER t AFTER INSERT ON Firma BEGIN SELECT 1; END")},
        {"a view made", exec("CREATE VIEW Navne AS SELECT navn FROM Firma")},
        {"a table dropped in a transaction of its own",
         exec("BEGIN; DROP TABLE Firma; COMMIT")},
        {"a table dropped in a transaction begun past the layer, a transaction of the layer in it",
         [](SkemavagtTest& t) {
             if (t.Exec("BEGIN") != SQLITE_OK)
                 return false;
             {
                 CTransaction indre(t.m_a);
                 t.m_a.Run("DROP TABLE Firma");
                 indre.Commit();
             }
             const bool ok = t.Exec("COMMIT") == SQLITE_OK;
             if (!ok)
                 t.Exec("ROLLBACK");
             return ok;
         }},
        {"a table dropped through a read of the layer",
         [](SkemavagtTest& t) {
             try
             {
                 CDaoRecordset laes(&t.m_a);
                 laes.OpenSql("DROP TABLE Firma");
                 return true;
             }
             catch (const CDaoException&)
             {
                 return false;
             }
         }},
    };
    for (const bool andenKoerer : {true, false})
        for (const Tilfaelde& t : tilfaelde)
        {
            SCOPED_TRACE(std::string(t.hvad) + (andenKoerer ? ", another program running" : ", alone"));
            m_a.Close();
            std::filesystem::remove(m_sti);
            SetUp();
            if (andenKoerer)
                m_b.Open(m_sti, false, "");
            const std::string foer = Skema(m_a);
            EXPECT_EQ(t.aendr(*this), !andenKoerer);
            if (andenKoerer)
            {
                EXPECT_EQ(Skema(m_a), foer);
                EXPECT_EQ(Skema(m_b), foer);
                // The other program writes on in the schema it knows.
                m_b.Execute("UPDATE Firma SET navn = 'B' WHERE se_nr = '11111111'");
                m_b.Close();
            }
            else
                EXPECT_NE(Skema(m_a), foer);
        }
}

// Inside a transaction of the layer a change of the schema is the program's own, with another
// program running or not; so is the record of changes the layer makes when it opens the file.
TEST_F(SkemavagtTest, AChangeOfTheSchemaInsideTheLayersTransactionGoesThrough)
{
    m_b.Open(m_sti, false, "");
    m_a.Execute("CREATE TABLE Linje (nr INTEGER)");
    {
        CTransaction t(m_a);
        m_a.Execute("CREATE INDEX linje_nr ON Linje (nr)");
        ASSERT_EQ(Exec("ALTER TABLE Linje ADD COLUMN tekst TEXT"), SQLITE_OK);
        m_a.Execute("INSERT INTO Linje VALUES (1, 'en')");
        t.Commit();
    }
    {
        CReadTransaction laes(m_a);
        ASSERT_EQ(Exec("CREATE TABLE Senere (nr INTEGER)"), SQLITE_OK);
    }
    EXPECT_TRUE(m_b.TableExists("Linje"));
    EXPECT_TRUE(m_b.TableExists("Senere"));
    EXPECT_EQ(m_b.Execute("UPDATE Linje SET tekst = 'to' WHERE nr = 1"), 1);

    // A change of the schema past the layer that was rolled back is forgotten with it: the next
    // write past the layer that changes no schema is no change of the schema.
    ASSERT_EQ(Exec("BEGIN; DROP TABLE Senere; ROLLBACK"), SQLITE_OK);
    CDaoDatabase c;
    c.Open(m_sti, false, "");
    EXPECT_EQ(Exec("CREATE TEMP TABLE Kladde (nr INTEGER)"), SQLITE_OK);
    EXPECT_TRUE(m_a.TableExists("Senere"));
}

// The record of changes knows a row by its table name and row id: a program's connection
// attaches no other file (whose tables' rows would be taken for the main file's) and keeps no
// row in a table without row ids, however the statement reaches the engine. The engine's own
// copy of the file (compaction) still attaches its target.
TEST_F(SkemavagtTest, AnotherFileAndATableWithoutRowIdsAreRefused)
{
    const std::string andet = m_folder.File("andet.mdb").string();
    struct Tilfaelde
    {
        const char* hvad;
        std::function<void(SkemavagtTest&)> koer;
    };
    const Tilfaelde tilfaelde[] = {
        {"a file attached through the layer",
         [&andet](SkemavagtTest& t) { t.m_a.Execute("ATTACH '" + andet + "' AS andet"); }},
        {"a file attached with a parameter",
         [&andet](SkemavagtTest& t) { t.m_a.Run("ATTACH ? AS andet", {andet}); }},
        {"a new file of the engine's attached",
         [](SkemavagtTest& t) { t.m_a.Execute("ATTACH '' AS kladde"); }},
        {"a table without row ids made",
         [](SkemavagtTest& t) {
             t.m_a.Execute("CREATE TABLE Noegle (navn TEXT PRIMARY KEY, v TEXT) WITHOUT ROWID");
         }},
        {"a table without row ids made inside a transaction",
         [](SkemavagtTest& t) {
             CTransaction tr(t.m_a);
             t.m_a.Execute("CREATE TABLE Noegle (rowid TEXT, _rowid_ TEXT, oid TEXT, "
                           "PRIMARY KEY (rowid, _rowid_, oid)) WITHOUT ROWID");
             tr.Commit();
         }},
    };
    for (const Tilfaelde& t : tilfaelde)
    {
        SCOPED_TRACE(t.hvad);
        const std::string foer = Skema(m_a);
        try
        {
            t.koer(*this);
            ADD_FAILURE() << "not refused";
        }
        catch (const CDaoException& e)
        {
            EXPECT_EQ(e.GetJetError(), jet::kNotSupported) << e.what();
            EXPECT_NE(std::string(e.what()).find("record of changes"), std::string::npos) << e.what();
        }
        EXPECT_EQ(Skema(m_a), foer);
        EXPECT_EQ(Raekker(m_a, "SELECT name FROM pragma_database_list WHERE name <> 'temp'"),
                  "main \n");
    }

    // Past the layer, alone on the file: the attach is refused; a table without row ids can be
    // made, but takes no row, through the layer or past it.
    EXPECT_EQ(Exec("ATTACH '" + andet + "' AS andet"), SQLITE_AUTH);
    ASSERT_EQ(Exec("CREATE TABLE Noegle (navn TEXT PRIMARY KEY, v TEXT) WITHOUT ROWID"), SQLITE_OK);
    EXPECT_EQ(Exec("INSERT INTO Noegle VALUES ('a', '1')"), SQLITE_AUTH);
    EXPECT_THROW(m_a.Execute("INSERT INTO Noegle VALUES ('a', '1')"), CDaoException);
    // A table of the layer keeps working.
    m_a.Execute("CREATE TABLE Kladde (navn TEXT PRIMARY KEY, v TEXT)");
    m_a.Execute("INSERT INTO Kladde VALUES ('a', '1')");
    m_a.Execute("UPDATE Kladde SET v = '2'");

    // Compaction's copy.
    const std::string kopi = m_folder.File("kopi.mdb").string();
    m_a.Run("VACUUM INTO ?", {kopi});
    CDaoDatabase c;
    c.Open(kopi, false, "");
    EXPECT_TRUE(c.TableExists("Kladde"));
}

// The record's own table has no row ids and is made and written by the layer: two programs'
// writes and the refusal of a row written after the look go on as before.
TEST_F(SkemavagtTest, TheRecordOfChangesKeepsWorking)
{
    m_b.Open(m_sti, false, "");
    const Stand blik = LaesStand(m_a);
    m_b.Execute("UPDATE Firma SET navn = 'B' WHERE se_nr = '11111111'");
    {
        const CAendring aendring("Test::Gem", blik);
        EXPECT_THROW(m_a.Execute("UPDATE Firma SET navn = 'A' WHERE se_nr = '11111111'"),
                     CAndenArbejdsstation);
    }
    const Stand nyt = LaesStand(m_a);
    const CAendring aendring("Test::Gem", nyt);
    EXPECT_EQ(m_a.Execute("UPDATE Firma SET navn = 'A' WHERE se_nr = '11111111'"), 1);
}

} // namespace
