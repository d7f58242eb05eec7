// Compaction opens the program's connection on the compacted file again; the rows keep their
// ids, and this workstation's own stores stay its own: a screen left open across the
// compaction (the Datafiler dialog closes none) still acts on the rows it showed.
#include "data/CLoenDatabase.h"

#include "common/TestSupport.h"
#include "platform/db/Aendring.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/VisteRaekker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace platform::db;

namespace
{

class KomprimeringEgneTest : public testsupport::ProgramFolderTest
{
protected:
    void SetUp() override { m_path = m_folder.File("loendb.mdb").string(); }

    /// The rows a screen showed, checked as its command checks them in its transaction.
    static Syn TjekViste(CLoenDatabase& db, const std::vector<VistRaekke>& viste)
    {
        CTransaction transaktion(db.GetDatabase());
        return Tjek(db.GetDatabase(), viste);
    }

    std::string m_path;
};

TEST_F(KomprimeringEgneTest, AScreensCheckAfterCompactionTakesItsOwnEarlierStoreAsShown)
{
    CLoenDatabase db;
    db.Create(m_path);
    {
        const CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        // A table without an id column of its own, a row deleted: ids with a gap.
        db.GetDatabase().Execute("create table Noter (tekst text)");
        for (const char* tekst : {"a", "b", "c", "d"})
            db.GetDatabase().Execute("insert into Noter (tekst) values (?)", {tekst});
        db.GetDatabase().Execute("delete from Noter where tekst = 'b'");
        // A compacted copy must have some size to be taken.
        db.GetDatabase().Execute("create table Fyld (tekst text)");
        for (int k = 0; k < 200; ++k)
            db.GetDatabase().Execute("insert into Fyld (tekst) values (?)", {std::string(100, 'x')});
    }
    const std::vector<VistRaekke> viste = LaesViste(db.GetDatabase(), "Noter", "tekst <> 'a'");
    ASSERT_EQ(viste.size(), 2u);
    {
        // Another screen of this workstation stores the rows shown.
        const CAendring egen("egen lagring", platform::db::kUdenSkaerm);
        db.GetDatabase().Execute("update Noter set tekst = tekst || '2' where tekst <> 'a'");
    }
    m_messages.Expect("Komprimeringen lykkedes!");
    ASSERT_TRUE(db.Compact(m_path, ""));
    EXPECT_EQ(TjekViste(db, viste), Syn::Som);

    // Another workstation's store after the compaction is still another's.
    {
        CLoenDatabase anden;
        anden.Open(m_path, false, "");
        const CAendring andenLagring("den anden arbejdsstation", platform::db::kUdenSkaerm);
        anden.GetDatabase().Execute("update Noter set tekst = 'B' where tekst = 'c2'");
    }
    EXPECT_EQ(TjekViste(db, viste), Syn::Aendret);
}

} // namespace
