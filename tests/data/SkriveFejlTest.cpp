#include "platform/db/Aendring.h"
#include "data/SkriveFejl.h"

#include "data/CLoenDatabase.h"

#include "common/FolderFaults.h"
#include "common/TestSupport.h"
#include "platform/db/CDaoException.h"
#include "platform/db/FuldDisk.h"

#include <cstdlib>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace
{

namespace fs = std::filesystem;
using platform::db::CDaoException;

class SkriveFejlTest : public testsupport::ProgramFolderTest
{
protected:
    /// A database at path with rows enough that sorting them spills to temporary files.
    static void Fill(CLoenDatabase& db, const fs::path& path, int rows)
    {
        db.Create(path.string());
        platform::db::CDaoDatabase& d = db.GetDatabase();
        d.Run("create table Noter (id integer primary key, tekst text)");
        d.Run("begin");
        for (int k = 0; k < rows; ++k)
            d.Run("insert into Noter (tekst) values (hex(randomblob(60)))");
        d.Run("commit");
    }
};

TEST_F(SkriveFejlTest, AFullDiskIsNamedByTheFolderThatFilled)
{
    // Every write here is the test's own: it fills the disks.
    const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
    testsupport::CSmallDisk temp(m_folder.File("temp"), 1024 * 1024);
    testsupport::CSmallDisk dbDisk(m_folder.File("db"), 4 * 1024 * 1024);
    if (!temp.Mounted() || !dbDisk.Mounted())
        GTEST_SKIP() << "a file system of its own needs root";

    // SQLite's temporary files (here the sort of a new index) go to a folder that is full,
    // the database's disk has room.
    {
        CLoenDatabase db;
        Fill(db, m_folder.File("loendb.mdb"), 20000);
        char* const before = sqlite3_temp_directory;
        sqlite3_temp_directory = sqlite3_mprintf("%s", temp.Path().c_str());
        temp.Fill();
        EXPECT_THROW(db.GetDatabase().Run("create index Tekst on Noter (tekst)"), CDaoException);
        const std::string aarsag = skrivefejl::Aarsag(db.GetDatabase());
        EXPECT_NE(aarsag.find("Disken med mappen til midlertidige filer (" +
                              temp.Path().string() + ") er fuld"),
                  std::string::npos)
            << aarsag;
        EXPECT_NE(aarsag.find("TMPDIR"), std::string::npos) << aarsag;
        sqlite3_free(sqlite3_temp_directory);
        sqlite3_temp_directory = before;
        db.CloseAll();
    }
    // Without the engine's own setting the folder follows TMPDIR, as SQLite's does.
    if (sqlite3_temp_directory == nullptr && std::getenv("SQLITE_TMPDIR") == nullptr)
    {
        const char* old = std::getenv("TMPDIR");
        const std::string saved = old ? old : "";
        ::setenv("TMPDIR", temp.Path().c_str(), 1);
        EXPECT_EQ(platform::db::TempFolder(), temp.Path());
        if (old)
            ::setenv("TMPDIR", saved.c_str(), 1);
        else
            ::unsetenv("TMPDIR");
    }

    // The database's own disk is full.
    {
        CLoenDatabase db;
        Fill(db, dbDisk.Path() / "loendb.mdb", 10);
        dbDisk.Fill();
        EXPECT_THROW(
            {
                for (int i = 0; i < 1000; ++i)
                    db.GetDatabase().Run("insert into Noter (tekst) values (hex(randomblob(60)))");
            },
            CDaoException);
        const std::string aarsag = skrivefejl::Aarsag(db.GetDatabase());
        EXPECT_EQ(aarsag.find("Disken med databasen er fuld (mappen " + dbDisk.Path().string() +
                              ")"),
                  0u)
            << aarsag;
        db.CloseAll();
    }
}

} // namespace
