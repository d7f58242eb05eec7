#include "data/CLoenDatabase.h"

#include "common/TestSupport.h"
#include "platform/db/CDaoException.h"
#include "platform/db/CDaoRecordset.h"

#include <cstring>
#include <filesystem>
#include <vector>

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

class CLoenDatabaseTest : public testsupport::ProgramFolderTest
{
protected:
    void SetUp() override { m_path = m_folder.File("loendb.mdb").string(); }

    // A database of some size with rows to check afterwards.
    void Fill(CLoenDatabase& db, int rows = 200)
    {
        db.Create(m_path);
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

    std::string m_path;
};

TEST_F(CLoenDatabaseTest, CompactionKeepsThePreviousFile)
{
    CLoenDatabase db;
    Fill(db);
    db.GetDatabase().Execute("delete from Noter where id > 100");
    m_messages.Expect(kOk);
    m_messages.Expect(kOk);
    EXPECT_TRUE(db.Compact(m_path, ""));
    EXPECT_TRUE(db.IsOpen());
    EXPECT_EQ(Rows(db), 100);
    EXPECT_TRUE(Exists("IndenKomp"));
    EXPECT_FALSE(Exists("comp"));
    // A second compaction replaces the previous file of the first.
    const auto firstBefore = fs::last_write_time(m_path + "IndenKomp");
    db.GetDatabase().Execute("delete from Noter where id > 50");
    EXPECT_TRUE(db.Compact(m_path, ""));
    EXPECT_EQ(Rows(db), 50);
    EXPECT_GE(fs::last_write_time(m_path + "IndenKomp"), firstBefore);
    // The previous file holds the same rows, not yet compacted.
    EXPECT_GT(fs::file_size(m_path + "IndenKomp"), fs::file_size(m_path));
    CLoenDatabase previous;
    previous.Open(m_path + "IndenKomp", false, "");
    EXPECT_EQ(Rows(previous), 50);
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
    CLoenDatabase db;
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

} // namespace
