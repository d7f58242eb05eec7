#include "platform/db/Aendring.h"
#include "data/CLoenDatabase.h"

#include "common/FolderFaults.h"
#include "common/TestSupport.h"
#include "platform/db/CDaoException.h"
#include "platform/db/CDaoRecordset.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <vector>

#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform::db;
namespace fs = std::filesystem;

namespace
{

constexpr const char* kOk = "Komprimeringen lykkedes!";
constexpr const char* kFailed = "Komprimeringen mislykkedes! Alle brugere skal lukke";

/// Fails the rename of the compacted copy to the database's own name.
class CFailingRenameDatabase : public CLoenDatabase
{
protected:
    bool RenameFile(const std::string& from, const std::string& to) override
    {
        if (from.size() > 4 && from.compare(from.size() - 4, 4, "comp") == 0)
            return false;
        return CLoenDatabase::RenameFile(from, to);
    }
};

/// Notes at every rename whether the database file and the kept copy exist.
class CWatchingRenameDatabase : public CLoenDatabase
{
public:
    std::vector<std::pair<bool, bool>> seen;

protected:
    bool RenameFile(const std::string& from, const std::string& to) override
    {
        const std::string path = from.substr(0, from.size() - std::strlen(kCompSuffix));
        seen.emplace_back(fs::exists(path), fs::exists(path + kIndenKompSuffix));
        return CLoenDatabase::RenameFile(from, to);
    }
};

/// Gives the compacted copy an exact size: zeros after the database's own pages, which
/// the engine ignores.
class CSizedCopyDatabase : public CLoenDatabase
{
public:
    std::uintmax_t size = 0;

protected:
    void WriteCompactedCopy(platform::db::CDaoDatabase& kilde, const std::string& comp) override
    {
        CLoenDatabase::WriteCompactedCopy(kilde, comp);
        // 0: the copy as written.
        if (size != 0)
            fs::resize_file(comp, size);
    }
};

/// Runs mellem at the steps where the file changes hands: the copy written, then just
/// before and just after the copy takes the file's name.
class CTrinvisDatabase : public CLoenDatabase
{
public:
    std::function<void(const std::string& trin)> mellem;

protected:
    void WriteCompactedCopy(CDaoDatabase& kilde, const std::string& comp) override
    {
        CLoenDatabase::WriteCompactedCopy(kilde, comp);
        mellem("kopien skrevet");
    }
    bool RenameFile(const std::string& from, const std::string& to) override
    {
        mellem("før omdøbningen");
        const bool ok = CLoenDatabase::RenameFile(from, to);
        mellem("efter omdøbningen");
        return ok;
    }
};

/// Stops while the engine writes the compacted copy, once its journal of the copy exists:
/// tells so on one pipe and waits on another for good (to be killed there).
class CStandsMidtIKopien : public CLoenDatabase
{
public:
    CStandsMidtIKopien(int tell, int wait) : m_tell(tell), m_wait(wait) {}

protected:
    void WriteCompactedCopy(CDaoDatabase& kilde, const std::string& comp) override
    {
        m_comp = comp;
        sqlite3_progress_handler(kilde.Handle(), 10, &Stands, this);
        CLoenDatabase::WriteCompactedCopy(kilde, comp);
    }

private:
    static int Stands(void* self)
    {
        auto* db = static_cast<CStandsMidtIKopien*>(self);
        char c = 1;
        if (fs::exists(db->m_comp + "-journal") && ::write(db->m_tell, &c, 1) == 1)
            (void)::read(db->m_wait, &c, 1);
        return 0;
    }

    int m_tell;
    int m_wait;
    std::string m_comp;
};

class CLoenDatabaseTest : public testsupport::ProgramFolderTest
{
protected:
    void SetUp() override { m_path = m_folder.File("loendb.mdb").string(); }

    // A database of some size with rows to check afterwards.
    void Fill(CLoenDatabase& db, int rows = 200)
    {
        db.Create(m_path);
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        CDaoDatabase& d = db.GetDatabase();
        d.Execute("create table Noter (id integer primary key, tekst text)");
        for (int k = 0; k < rows; ++k)
            d.Execute("insert into Noter (tekst) values (?)", {std::string(100, 'x')});
    }

    static long Rows(CLoenDatabase& db)
    {
        CDaoRecordset rs(&db.GetDatabase());
        rs.OpenSql("select count(*) from Noter");
        return rs.GetFieldValue(0).AsLong();
    }

    bool Exists(const char* suffix) const { return fs::exists(m_path + suffix); }

    /// Another workstation's row, as it stores one: true once the commit is told done.
    static bool Gem(CLoenDatabase& db, const std::string& tekst)
    {
        const platform::db::CAendring anden("den anden arbejdsstation", platform::db::kUdenSkaerm);
        return db.GetDatabase().Execute("insert into Noter (tekst) values (?)", {tekst}) == 1;
    }

    static long Rows(CLoenDatabase& db, const std::string& tekst)
    {
        CDaoRecordset rs(&db.GetDatabase());
        rs.OpenSql("select count(*) from Noter where tekst = ?", {tekst});
        return rs.GetFieldValue(0).AsLong();
    }

    std::string m_path;
};

TEST_F(CLoenDatabaseTest, CompactionKeepsThePreviousFile)
{
    CLoenDatabase db;
    Fill(db);
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        db.GetDatabase().Execute("delete from Noter where id > 100");
    }
    m_messages.Expect(kOk);
    m_messages.Expect(kOk);
    EXPECT_TRUE(db.Compact(m_path, ""));
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(Rows(db), 100);
    EXPECT_TRUE(Exists("IndenKomp"));
    EXPECT_FALSE(Exists("comp"));
    // A second compaction replaces the previous file of the first.
    const auto firstBefore = fs::last_write_time(m_path + "IndenKomp");
    {
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        db.GetDatabase().Execute("delete from Noter where id > 50");
    }
    EXPECT_TRUE(db.Compact(m_path, ""));
    EXPECT_EQ(Rows(db), 50);
    EXPECT_GE(fs::last_write_time(m_path + "IndenKomp"), firstBefore);
    // The previous file holds the same rows, not yet compacted.
    EXPECT_GT(fs::file_size(m_path + "IndenKomp"), fs::file_size(m_path));
    CLoenDatabase previous;
    previous.Open(m_path + "IndenKomp", false, "");
    EXPECT_EQ(Rows(previous), 50);
}

TEST_F(CLoenDatabaseTest, CompactionLeavesNothingOfTheRecordOfChangesThatNoRunningProgramNeeds)
{
    CLoenDatabase db;
    Fill(db);
    // Another workstation's stores while this one runs are recorded for it; gone, they are
    // needed by no one.
    {
        CLoenDatabase anden;
        anden.Open(m_path, false, "");
        const platform::db::CAendring opsaetning("opsætning", platform::db::kUdenSkaerm);
        anden.GetDatabase().Execute("delete from Noter where id > 100");
        anden.CloseAll();
    }
    const auto poster = [&db] {
        CDaoRecordset rs(&db.GetDatabase());
        rs.OpenSql("select count(*) from MSysAendringer");
        return rs.GetFieldValue(0).AsLong();
    };
    EXPECT_GT(poster(), 0);
    m_messages.Expect(kOk);
    EXPECT_TRUE(db.Compact(m_path, ""));
    EXPECT_EQ(poster(), 0);
}

TEST_F(CLoenDatabaseTest, AWorkstationStartingDuringCompactionIsRefusedUntilTheNewFileIsOpen)
{
    // The program compacting with its database open, and with it closed.
    for (const bool aaben : {true, false})
    {
        SCOPED_TRACE(aaben ? "open" : "closed");
        CTrinvisDatabase db;
        Fill(db);
        if (!aaben)
            db.CloseAll();
        std::vector<std::string> trin;
        db.mellem = [&](const std::string& t) {
            trin.push_back(t);
            // Another workstation starts as start-up opens the file: a write of its would
            // go to a file about to be replaced, or into a log that then belongs to the new
            // one.
            CLoenDatabase anden;
            anden.GetDatabase().SetBusyTimeout(50);
            int fejl = 0;
            try
            {
                anden.Open(m_path, false, "");
                EXPECT_FALSE(Gem(anden, "tabt"));
            }
            catch (const CDaoException& e)
            {
                fejl = e.GetJetError();
            }
            EXPECT_EQ(fejl, jet::kOpenedExclusively) << t;
        };
        // While the outcome is read, the other workstation starts and writes beside it.
        CLoenDatabase anden;
        m_messages.Expect(kOk, platform::ui::Answer::Ok, [&] {
            anden.Open(m_path, false, "");
            EXPECT_TRUE(Gem(anden, "efter"));
        });
        ASSERT_TRUE(db.Compact(m_path, ""));
        EXPECT_TRUE(m_messages.AllShown());
        EXPECT_EQ(trin, (std::vector<std::string>{"kopien skrevet", "før omdøbningen",
                                                  "efter omdøbningen"}));
        EXPECT_EQ(db.IsOpen(), aaben);
        CLoenDatabase efter;
        efter.Open(m_path, false, "");
        EXPECT_EQ(Rows(efter, "efter"), 1);
        EXPECT_EQ(Rows(efter, "tabt"), 0);
        EXPECT_EQ(Rows(efter), 201);
        EXPECT_EQ(testsupport::IntegrityCheck(efter.GetDatabase()), "ok");
        db.CloseAll();
        anden.CloseAll();
        efter.CloseAll();
        for (const char* suffix : {"", "IndenKomp", "-wal", "-shm"})
            fs::remove(m_path + suffix);
    }
}

TEST_F(CLoenDatabaseTest, AWorkstationStartingDuringCompactionWaitsAndWritesToTheNewFile)
{
    CTrinvisDatabase db;
    Fill(db);
    std::thread anden;
    std::atomic<bool> gemt{false};
    db.mellem = [&](const std::string& t) {
        if (t != "kopien skrevet")
            return;
        // It waits for the file as start-up does when another user holds it alone.
        anden = std::thread([this, &gemt] {
            try
            {
                CLoenDatabase start;
                start.GetDatabase().SetBusyTimeout(10000);
                start.Open(m_path, false, "");
                gemt = Gem(start, "ventede");
            }
            catch (const CDaoException& e)
            {
                ADD_FAILURE() << "the waiting start failed: " << e.GetJetError();
            }
        });
    };
    m_messages.Expect(kOk);
    ASSERT_TRUE(db.Compact(m_path, ""));
    ASSERT_TRUE(anden.joinable());
    anden.join();
    ASSERT_TRUE(gemt);
    // The row it was told stored is in the compacted file, and not in the one replaced.
    EXPECT_EQ(Rows(db, "ventede"), 1);
    CLoenDatabase foer;
    foer.Open(m_path + "IndenKomp", false, "");
    EXPECT_EQ(Rows(foer, "ventede"), 0);
    EXPECT_EQ(testsupport::IntegrityCheck(db.GetDatabase()), "ok");
}

TEST_F(CLoenDatabaseTest, WhatAKilledCompactionLeftGoesOnlyOnceNoOneHasTheFile)
{
    CLoenDatabase db;
    Fill(db);
    db.CloseAll();
    // A compaction in a process of its own, stopped while it writes the copy, and killed
    // there: the copy and the engine's journal of it are left.
    int stopped[2];
    int never[2];
    ASSERT_EQ(::pipe(stopped), 0);
    ASSERT_EQ(::pipe(never), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        CStandsMidtIKopien kompression(stopped[1], never[0]);
        kompression.Compact(m_path, "");
        // Ended without stopping: told as such.
        const char c = 0;
        ::_exit(::write(stopped[1], &c, 1) == 1 ? 1 : 2);
    }
    char c = 0;
    ASSERT_EQ(::read(stopped[0], &c, 1), 1);
    ASSERT_EQ(c, 1) << "the compaction ended without its journal being seen";
    // While it compacts, its copy stays.
    EXPECT_TRUE(CLoenDatabase::RemoveCompactionLeftovers(m_path).empty());
    EXPECT_TRUE(Exists("comp"));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    for (const int fd : {stopped[0], stopped[1], never[0], never[1]})
        ::close(fd);
    ASSERT_TRUE(Exists("comp"));
    ASSERT_TRUE(Exists("comp-journal"));
    // The file kept by an earlier compaction is no leftover.
    std::ofstream(m_path + "IndenKomp") << "tidligere";
    // Another copy of the program has the file open: everything stays.
    {
        CLoenDatabase anden;
        anden.Open(m_path, false, "");
        EXPECT_TRUE(CLoenDatabase::RemoveCompactionLeftovers(m_path).empty());
        EXPECT_TRUE(Exists("comp"));
        EXPECT_TRUE(Exists("comp-journal"));
    }
    // Had alone, the copy and its journal go; the database and the kept file stay as they
    // were.
    EXPECT_EQ(CLoenDatabase::RemoveCompactionLeftovers(m_path),
              (std::vector<std::string>{"loendb.mdbcomp", "loendb.mdbcomp-journal"}));
    EXPECT_FALSE(Exists("comp"));
    EXPECT_FALSE(Exists("comp-journal"));
    EXPECT_TRUE(Exists("IndenKomp"));
    db.Open(m_path, false, "");
    EXPECT_EQ(Rows(db), 200);
    EXPECT_EQ(testsupport::IntegrityCheck(db.GetDatabase()), "ok");
    db.CloseAll();
    EXPECT_TRUE(CLoenDatabase::RemoveCompactionLeftovers(m_path).empty());
    // Without the database file the copy may be all that is left of the data: it stays.
    std::ofstream(m_path + "comp") << "kopi";
    fs::rename(m_path, m_path + "-flyttet");
    EXPECT_TRUE(CLoenDatabase::RemoveCompactionLeftovers(m_path).empty());
    EXPECT_TRUE(Exists("comp"));
}

TEST_F(CLoenDatabaseTest, FailedSecondRenameGivesTheFileItsNameBack)
{
    CFailingRenameDatabase db;
    Fill(db);
    m_messages.Expect(kFailed);
    EXPECT_FALSE(db.Compact(m_path, ""));
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(db.GetName(), m_path);
    EXPECT_EQ(Rows(db), 200);
    EXPECT_FALSE(Exists("IndenKomp"));
}

TEST_F(CLoenDatabaseTest, CompactionNeverLeavesTheNameWithoutAFile)
{
    CWatchingRenameDatabase db;
    Fill(db);
    m_messages.Expect(kOk);
    ASSERT_TRUE(db.Compact(m_path, ""));
    // One rename, the copy over the file, with the old file kept under its second name.
    ASSERT_EQ(db.seen.size(), 1u);
    EXPECT_TRUE(db.seen[0].first);
    EXPECT_TRUE(db.seen[0].second);
    EXPECT_EQ(Rows(db), 200);
}

TEST_F(CLoenDatabaseTest, CompactionFailsForSmallCopiesAndOtherUsers)
{
    CSizedCopyDatabase db;
    db.size = 9999;
    Fill(db, 0);
    db.CloseAll();
    // A closed database stays closed; a copy under 10000 bytes is refused and stays.
    m_messages.Expect(kFailed);
    EXPECT_FALSE(db.Compact(m_path, ""));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(Exists("comp"));
    EXPECT_FALSE(Exists("IndenKomp"));

    fs::remove(m_path);
    Fill(db);
    CLoenDatabase other;
    other.Open(m_path, false, "");
    db.GetDatabase().SetBusyTimeout(100);
    m_messages.Expect(kFailed);
    EXPECT_FALSE(db.Compact(m_path, ""));
    EXPECT_EQ(Rows(other), 200);
    EXPECT_FALSE(Exists("IndenKomp"));
}

TEST_F(CLoenDatabaseTest, CompactedCopyKeepsThePassword)
{
    CLoenDatabase db;
    Fill(db);
    ASSERT_EQ(db.ChangePassword(m_path, "", "kode"), 0);
    m_messages.Expect(kOk);
    EXPECT_TRUE(db.Compact(m_path, "kode"));
    db.CloseAll();
    try
    {
        db.Open(m_path, false, "");
        ADD_FAILURE() << "opened without the password";
    }
    catch (const CDaoException& e)
    {
        EXPECT_EQ(e.GetJetError(), jet::kWrongPassword);
    }
    db.Open(m_path, false, "kode");
    EXPECT_EQ(Rows(db), 200);
}

TEST_F(CLoenDatabaseTest, ChangePasswordReopensAndReportsFailures)
{
    CLoenDatabase db;
    Fill(db, 1);
    EXPECT_EQ(db.ChangePassword(m_path, "", "ny"), 0);
    EXPECT_TRUE(db.IsOpen());
    // Wrong old password: refused, the database open again as before.
    EXPECT_EQ(db.ChangePassword(m_path, "forkert", "andet"), jet::kWrongPassword);
    EXPECT_TRUE(db.IsOpen());
    // Another user has the file open: refused, open again under the old password.
    {
        CLoenDatabase other;
        other.Open(m_path, false, "ny");
        db.GetDatabase().SetBusyTimeout(100);
        EXPECT_EQ(db.ChangePassword(m_path, "ny", "andet"), jet::kOpenedExclusively);
        EXPECT_TRUE(db.IsOpen());
    }
    // On a closed database: it stays closed; an empty new password removes it.
    db.CloseAll();
    EXPECT_EQ(db.ChangePassword(m_path, "ny", ""), 0);
    EXPECT_FALSE(db.IsOpen());
    db.Open(m_path, false, "");
    EXPECT_EQ(Rows(db), 1);
}

TEST_F(CLoenDatabaseTest, RepairSaysItIsNotSupported)
{
    CLoenDatabase db;
    Fill(db, 1);
    m_messages.Expect("Funktionen er ikke understøttet på denne computer");
    EXPECT_FALSE(db.Repair(m_path, ""));
    EXPECT_TRUE(db.IsOpen());
}

TEST_F(CLoenDatabaseTest, CompactedCopyNeedsTenThousandBytes)
{
    struct Case
    {
        std::uintmax_t size;
        bool ok;
    };
    // A copy as the program writes it holds more than 10000 bytes (the tables of the
    // database layer itself): it is taken as it is.
    for (const Case& c : {Case{9999, false}, Case{0, true}})
    {
        SCOPED_TRACE(c.size);
        CSizedCopyDatabase db;
        Fill(db, 20);
        db.size = c.size;
        m_messages.Expect(c.ok ? kOk : kFailed);
        EXPECT_EQ(db.Compact(m_path, ""), c.ok);
        EXPECT_EQ(Exists("IndenKomp"), c.ok);
        if (c.ok)
        {
            EXPECT_GE(fs::file_size(m_path),
                      static_cast<std::uintmax_t>(CLoenDatabase::kMinCompactedSize));
        }
        EXPECT_EQ(Rows(db), 20);
        db.CloseAll();
        for (const char* suffix : {"", "comp", "IndenKomp"})
            fs::remove(m_path + suffix);
    }
}

TEST_F(CLoenDatabaseTest, CompactionWhileAnotherProgramWritesOrOnAFullDiskKeepsTheFile)
{
    CLoenDatabase db;
    Fill(db, 1000);
    db.CloseAll();
    db.Open(m_path, false, "");
    db.GetDatabase().SetBusyTimeout(100);
    const auto size = fs::file_size(m_path);
    ASSERT_GT(size, 60000u);
    {
        testsupport::CWriteLockHolder other(m_path);
        ASSERT_TRUE(other.Holding()) << other.Error();
        m_messages.Expect(kFailed);
        EXPECT_FALSE(db.Compact(m_path, ""));
    }
    ASSERT_TRUE(db.IsOpen());
    EXPECT_EQ(Rows(db), 1000);
    EXPECT_FALSE(Exists("IndenKomp"));
    {
        // The disk fills while the copy is written: told with the engine's cause, not as
        // another user.
        testsupport::CFileSizeLimit full(40000);
        m_messages.Expect("Komprimeringen mislykkedes!\n\nDisken med databasen meldte en fejl");
        EXPECT_FALSE(db.Compact(m_path, ""));
        ASSERT_TRUE(db.IsOpen());
    }
    EXPECT_EQ(Rows(db), 1000);
    EXPECT_EQ(fs::file_size(m_path), size);
    EXPECT_FALSE(Exists("IndenKomp"));
    // The partial copy does not keep the space, nor does the engine's journal of it.
    EXPECT_FALSE(Exists("comp"));
    EXPECT_FALSE(Exists("comp-journal"));
}

TEST_F(CLoenDatabaseTest, CompactionKeepsTheFileMode)
{
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640)})
    {
        SCOPED_TRACE(static_cast<int>(mode));
        CLoenDatabase db;
        Fill(db);
        fs::permissions(m_path, mode);
        m_messages.Expect(kOk);
        ASSERT_TRUE(db.Compact(m_path, ""));
        EXPECT_EQ(fs::status(m_path).permissions() & fs::perms::all, mode);
        EXPECT_EQ(fs::status(m_path + "IndenKomp").permissions() & fs::perms::all, mode);
        db.CloseAll();
        for (const char* suffix : {"", "IndenKomp", "-wal", "-shm"})
            fs::remove(m_path + suffix);
    }
}

TEST_F(CLoenDatabaseTest, CompactionOnAFullDiskNamesTheDisk)
{
    testsupport::CSmallDisk disk(m_folder.File("disk"), 16 * 1024 * 1024);
    if (!disk.Mounted())
        GTEST_SKIP() << "a file system of its own needs root";
    m_path = (disk.Path() / "loendb.mdb").string();
    CLoenDatabase db;
    Fill(db, 500);
    // The log goes into the file first: the compaction's closing of the program's connection
    // then gives no room back on the disk, whatever the log held.
    db.GetDatabase().Run("PRAGMA wal_checkpoint(TRUNCATE)");
    disk.Fill();
    m_messages.Expect("Komprimeringen mislykkedes!\n\nDisken med mappen " + disk.Path().string() +
                      " er fuld");
    EXPECT_FALSE(db.Compact(m_path, ""));
    ASSERT_TRUE(db.IsOpen());
    EXPECT_FALSE(Exists("comp"));
    EXPECT_FALSE(Exists("comp-journal"));
    EXPECT_FALSE(Exists("IndenKomp"));
    // With room again the data is all there.
    disk.Free();
    EXPECT_EQ(Rows(db), 500);
    db.CloseAll();
}

} // namespace
