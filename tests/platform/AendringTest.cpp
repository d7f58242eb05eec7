#include "platform/db/Aendring.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/VisteRaekker.h"

#include "common/TestSupport.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::db;

namespace
{

/// Every write the layer tells while it lives, as "names | table | statement".
class CSkrivninger
{
public:
    CSkrivninger()
        : m_forrige(SetSkriveIagttager([this](const Skrivning& s) {
              std::string navne;
              for (const std::string& n : s.aendringer)
                  navne += (navne.empty() ? "" : " > ") + n;
              m_set.push_back(navne + " | " + std::string(s.tabel) + " | "
                              + std::string(s.sql.substr(0, 20)));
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
        const CAendring ydre("Ydre::Gem");
        const CAendring indre("Indre::Skriv");
        m_db.Execute("UPDATE Firma SET navn = ? WHERE se_nr = ?", {"Ny A/S", "11111111"});
    }
    // Told before it runs, then each row it changed with its table; the names are the source
    // file relative to the tree with the name given, outermost first.
    EXPECT_EQ(skrivninger.Tag(),
              (std::vector<std::string>{
                  "tests/platform/AendringTest.cpp Ydre::Gem > tests/platform/AendringTest.cpp "
                  "Indre::Skriv |  | UPDATE Firma SET nav",
                  "tests/platform/AendringTest.cpp Ydre::Gem > tests/platform/AendringTest.cpp "
                  "Indre::Skriv | Firma | UPDATE Firma SET nav"}));

    // A read is no write; an update that meets no row is still a write of its change.
    (void)m_db.Execute("SELECT count(*) FROM Firma");
    EXPECT_TRUE(skrivninger.Tag().empty());
    m_db.Execute("DELETE FROM Firma WHERE se_nr = 'ingen'");
    EXPECT_EQ(skrivninger.Tag(), (std::vector<std::string>{" |  | DELETE FROM Firma WH"}));

    // A change of the schema, and a row written past the layer on the engine's own handle.
    m_db.Run("CREATE INDEX firma_se ON Firma (se_nr)");
    EXPECT_EQ(skrivninger.Tag(), (std::vector<std::string>{" |  | CREATE INDEX firma_s"}));
    ASSERT_EQ(sqlite3_exec(m_db.Handle(), "INSERT INTO Firma VALUES ('2', 'B')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(skrivninger.Tag(), (std::vector<std::string>{" | Firma | "}));

    // Transaction control is no write of its own.
    {
        CTransaction t(m_db);
        t.Commit();
    }
    EXPECT_TRUE(skrivninger.Tag().empty());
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
