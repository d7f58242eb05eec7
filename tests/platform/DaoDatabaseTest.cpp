/*
 * Tests a DAO-style database layer that stores its data in SQLite but answers as Jet would in
 * error codes, dates, yes/no values and text order. The fixture creates a database file with one
 * table, Personer, and leaves it open in m_db. Tests write with Add or a recordset and read back
 * with Column, which opens a recordset of its own, so they see what was stored rather than what a
 * recordset remembers. JetErrorOf turns a thrown error into a code that can be compared. A second
 * CDaoDatabase on the same path plays another running copy. Transactions, read runs and planned
 * failures end with their scope, so the inner braces are part of the tests.
 */
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/CDaoRecordset.h"
#include "platform/db/CDaoTableDef.h"
#include "platform/db/StepFailure.h"

#include "common/TestSupport.h"
#include "platform/Text.h"

#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

using namespace platform::db;

namespace
{

// Gives 0 when the action returns normally, so a test can demand success and failure in the same
// form. Just CDaoException is caught; any other exception passes through and fails the test.
int JetErrorOf(const std::function<void()>& action)
{
    try
    {
        action();
    }
    catch (const CDaoException& e)
    {
        return e.GetJetError();
    }
    return 0;
}

class DaoDatabaseTest : public testsupport::ProgramFolderTest
{
protected:
    void SetUp() override
    {
        // Create refuses a file that exists, so the folder must not hold loendb.mdb yet. It also
        // leaves m_db open, which the table definition below relies on.
        m_path = m_folder.File("loendb.mdb").string();
        m_db.Create(m_path);
        // The fields and indexes are gathered on the definition first, and Append then creates the
        // table with all of them. On a table fetched with Open, CreateField takes effect at once
        // instead.
        CDaoTableDef def(&m_db);
        def.Create("Personer");
        def.CreateField("id", dbLong, 4, dbFixedField | dbAutoIncrField);
        def.CreateField("cpr_nr", dbText, 10, dbVariableField);
        def.CreateField("navn", dbText, 40, dbVariableField);
        def.CreateField("nyeste", dbBoolean, 1, dbVariableField);
        def.CreateField("foedsel", dbDate, 8, dbFixedField);
        def.CreateField("loen", dbDouble, 8, dbFixedField);
        def.CreateField("note", dbMemo, 0, dbVariableField);
        CDaoIndexInfo alder;
        alder.name = "alder";
        // The flag beside each field name means descending. Yes is stored as -1 and no as 0, so
        // descending order puts the no rows first.
        alder.fields = {{"nyeste", true}, {"cpr_nr", false}};
        def.CreateIndex(alder);
        CDaoIndexInfo cpr;
        cpr.name = "cpr";
        cpr.unique = true;
        // Uniqueness covers the pair, so one cpr_nr may occur once with nyeste set and once
        // without. A second row with both values equal is a duplicate key.
        cpr.fields = {{"cpr_nr", false}, {"nyeste", false}};
        def.CreateIndex(cpr);
        def.Append();
    }

    // Leaves id to the automatic numbering and loen and note as NULL. The default foedsel of 0
    // stands for no date.
    void Add(const std::string& cpr, const std::string& navn, bool nyeste, double foedsel = 0)
    {
        m_db.Execute("insert into Personer (cpr_nr, navn, nyeste, foedsel) values (?, ?, ?, ?)",
                     {cpr, navn, nyeste, CVariant::Date(foedsel)});
    }

    // Collects one column of all the rows as text, in the order the query gives them. No rows give
    // an empty vector, and an error from opening or reading goes on to the caller, so the call can
    // be wrapped in JetErrorOf.
    std::vector<std::string> Column(const std::string& sql, const char* column,
                                    const Params& params = {})
    {
        CDaoRecordset rs(&m_db);
        rs.OpenSql(sql, params);
        std::vector<std::string> values;
        for (; !rs.IsEOF(); rs.MoveNext())
            values.push_back(rs.GetFieldValue(column).AsText());
        return values;
    }

    std::string m_path;
    CDaoDatabase m_db;
};

using Names = std::vector<std::string>;

TEST_F(DaoDatabaseTest, OpenReportsTheJetErrors)
{
    CDaoDatabase other;
    EXPECT_EQ(JetErrorOf([&] { other.Open(m_folder.File("none.mdb").string(), false, ""); }),
              jet::kFileNotFound);
    // The file is longer than SQLite's 100-byte header but does not begin with its signature, so
    // it is refused for its content and not for being missing.
    std::ofstream(m_folder.File("text.mdb")) << std::string(5000, 'x');
    EXPECT_EQ(JetErrorOf([&] { other.Open(m_folder.File("text.mdb").string(), false, ""); }),
              jet::kUnrecognisedFormat);
    EXPECT_EQ(JetErrorOf([&] { other.Create(m_path); }), jet::kDatabaseExists);
    // Never opened for reading only.
    fs::copy_file(m_path, m_folder.File("ro.mdb"));
    fs::permissions(m_folder.File("ro.mdb"), fs::perms::owner_read);
    if (geteuid() != 0)   // root may write anyway
    {
        EXPECT_EQ(JetErrorOf([&] { other.Open(m_folder.File("ro.mdb").string(), false, ""); }),
                  jet::kCannotOpen);
    }
    // The same object has failed several opens by now, so this also shows that a failed open
    // leaves it usable. m_db still has the file open, and two shared opens go together.
    EXPECT_EQ(JetErrorOf([&] { other.Open(m_path, false, ""); }), 0);
    EXPECT_TRUE(other.UsesWal());
    EXPECT_EQ(other.GetName(), m_path);
}

TEST_F(DaoDatabaseTest, PasswordIsCheckedAndOnlyItsHashIsStored)
{
    // The first argument is the old password, empty for a database that has none yet.
    m_db.SetPassword("", "Hemmelig1");
    m_db.Close();
    EXPECT_EQ(JetErrorOf([&] { m_db.Open(m_path, false, ""); }), jet::kWrongPassword);
    // Differs from the right password only in the case of its first letter, so passwords are
    // compared exactly, unlike text in queries.
    EXPECT_EQ(JetErrorOf([&] { m_db.Open(m_path, false, "hemmelig1"); }), jet::kWrongPassword);
    EXPECT_FALSE(m_db.IsOpen());
    EXPECT_EQ(JetErrorOf([&] { m_db.Open(m_path, false, "Hemmelig1"); }), 0);
    // When the last connection closes, SQLite moves the write-ahead log into the main file.
    // Without this close, the bytes read below could lack the newest pages and the search would
    // prove little.
    m_db.Close();
    std::ifstream file(m_path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(bytes.find("Hemmelig1"), std::string::npos);
}

TEST_F(DaoDatabaseTest, HostileTextRoundTripsThroughBoundValues)
{
    // Holds both kinds of quote, a statement separator and a comment mark, so it would break or
    // change any statement it was pasted into instead of being bound.
    const std::string nasty = "a\"b'c; delete from Personer --";
    Add("0101011111", "Jens", true);
    Add("0202022222", nasty, true);
    CDaoRecordset rs(&m_db);
    rs.OpenSql("select * from Personer where navn = ?", {nasty});
    ASSERT_FALSE(rs.IsEOF());
    EXPECT_EQ(rs.GetFieldValue("navn").AsText(), nasty);
    rs.Edit();
    rs.SetFieldValue("navn", nasty + "x");
    rs.Update();
    // Both rows are still there, so the delete inside the text was not run, and the recordset's
    // Update carried the text through unchanged as well.
    EXPECT_EQ(Column("select navn from Personer order by cpr_nr", "navn"),
              (Names{"Jens", nasty + "x"}));
}

TEST_F(DaoDatabaseTest, DatesYesNoAndCaseFollowJet)
{
    // GetOleDate counts days from 30 December 1899, so this date is stored as the number 45657.
    // The date literal and the Year, Month and Day functions must all lead back to it.
    Add("0101011111", "Søren", true, platform::CDateTime(2024, 12, 31).GetOleDate());
    Add("0202022222", "anna", false, 0);
    // A date literal, a stored date and Year() agree; 0 is "no date".
    EXPECT_EQ(Column("select navn from Personer where foedsel = #12-31-2024#", "navn"),
              Names{"Søren"});
    EXPECT_EQ(Column("select navn from Personer where Year(foedsel) = ? and Month(foedsel) = 12 "
                     "and Day(foedsel) = 31",
                     "navn", {2024}),
              Names{"Søren"});
    EXPECT_EQ(Column("select navn from Personer where foedsel = 0", "navn"), Names{"anna"});
    // Yes/no written through SQL and through a recordset both read back as -1.
    EXPECT_EQ(Column("select navn from Personer where nyeste = -1", "navn"), Names{"Søren"});
    CDaoRecordset rs(&m_db);
    // The stored name is "anna", so finding it with "ANNA" shows that text comparison ignores
    // case.
    rs.OpenSql("select * from Personer where navn = ?", {"ANNA"});
    ASSERT_FALSE(rs.IsEOF());
    rs.Edit();
    rs.SetFieldValue("nyeste", 1);
    rs.Update();
    EXPECT_EQ(Column("select navn from Personer where nyeste = True order by navn", "navn"),
              (Names{"anna", "Søren"}));
    EXPECT_EQ(Column("select nyeste from Personer where cpr_nr = ?", "nyeste", {"0202022222"}),
              Names{"-1"});
    // Written as 1 through SQL, stored as -1 as Jet stores it.
    m_db.Execute("update Personer set nyeste = 1 where cpr_nr = ?", {"0101011111"});
    // Any value other than zero counts as yes: 5 is stored as -1, just as 1 is. Otherwise a test
    // such as nyeste = -1 would miss the row.
    m_db.Execute("insert into Personer (cpr_nr, nyeste) values (?, 5)", {"0303033333"});
    EXPECT_EQ(Column("select nyeste from Personer order by cpr_nr", "nyeste"),
              (Names{"-1", "-1", "-1"}));
    CDaoRecordset dates(&m_db);
    dates.OpenSql("select foedsel from Personer where cpr_nr = ?", {"0101011111"});
    // SQLite has no date type and holds a plain number here. The recordset must give the value
    // back typed as a date, or callers would get the bare day count.
    EXPECT_EQ(dates.GetFieldValue(0).GetType(), VarType::Date);
    EXPECT_EQ(dates.GetFieldValue(0).AsDate().Format("%d-%m-%Y"), "31-12-2024");
}

TEST_F(DaoDatabaseTest, TextSortsInDanishOrder)
{
    for (const char* navn : {"Åge", "zara", "Æbel", "ole", "Øster", "Bo"})
        Add(navn, navn, true);
    // Danish puts Æ, Ø and Å after Z, in that order. Sorting by UTF-8 bytes would put Åge before
    // Æbel and Øster, so this order fails if the column loses its Danish collation.
    EXPECT_EQ(Column("select navn from Personer order by navn", "navn"),
              (Names{"Bo", "ole", "zara", "Æbel", "Øster", "Åge"}));
}

TEST_F(DaoDatabaseTest, DeclaredSizesAndUniqueIndexesAreEnforced)
{
    Add("0101011111", "Jens", true);
    // Eleven characters against a declared size of ten. SQLite does not enforce declared text
    // sizes itself, so the check has to come from this layer.
    EXPECT_EQ(JetErrorOf([&] { Add("01010111112", "x", true); }), jet::kFieldTooSmall);
    EXPECT_EQ(JetErrorOf([&] { Add("0101011111", "Jens igen", true); }), jet::kDuplicateKey);
    // Ten characters fit, however many bytes they take.
    EXPECT_EQ(JetErrorOf([&] { Add("ÆØÅæøåÆØÅæ", "x", true); }), 0);
    CDaoRecordset rs(&m_db);
    rs.OpenTable("Personer");
    rs.AddNew();
    // The size is checked as soon as the value is set, before Update. The refused value does not
    // end the new record, which is filled in further below.
    EXPECT_EQ(JetErrorOf([&] { rs.SetFieldValue("navn", std::string(41, 'x')); }),
              jet::kFieldTooSmall);
    rs.SetFieldValue("cpr_nr", "0101011111");
    rs.SetFieldValue("nyeste", true);
    // The unique index covers cpr_nr and nyeste together, so the clash shows when the whole row is
    // written and not when either field is set.
    EXPECT_EQ(JetErrorOf([&] { rs.Update(); }), jet::kDuplicateKey);
    EXPECT_EQ(JetErrorOf([&] { m_db.Execute("select * from Mangler"); }), jet::kNoSuchTable);
    EXPECT_EQ(JetErrorOf([&] { m_db.Execute("selec * from Personer"); }), jet::kSyntaxError);
    // One placeholder and no values: the count is checked, so the missing value is not quietly
    // taken as NULL.
    EXPECT_EQ(JetErrorOf([&] { m_db.Execute("delete from Personer where id = ?"); }),
              jet::kTooFewParameters);
}

TEST_F(DaoDatabaseTest, TableRecordsetSeeksAndWalksInIndexOrder)
{
    // Enough rows to cross several pages.
    for (int k = 0; k < 300; ++k)
        Add(platform::text::Format("%010d", k), "n", k % 3 == 0);
    CDaoRecordset rs(&m_db);
    rs.OpenTable("Personer");
    // The count is right at once, without a walk to the end first.
    EXPECT_EQ(rs.GetRecordCount(), 300);
    rs.SetCurrentIndex("alder");
    // "alder" = nyeste descending (0 before -1), then cpr_nr ascending.
    ASSERT_TRUE(rs.Seek("=", true, "0000000150"));
    std::vector<std::string> walked;
    for (; !rs.IsEOF(); rs.MoveNext())
        walked.push_back(rs.GetFieldValue("cpr_nr").AsText());
    // Seek places the recordset in the index, and MoveNext goes on from there to the end. The yes
    // rows come last, so 150, 153 and so on up to 297 are left: (297 - 150) / 3 + 1 = 50.
    ASSERT_EQ(walked.size(), 50u);
    EXPECT_EQ(walked.front(), "0000000150");
    EXPECT_EQ(walked.back(), "0000000297");
    // Row 1 exists, but with nyeste false, so both fields together match nothing. A failed seek
    // leaves the recordset at the end with IsNoMatch set, and a caller must check for that before
    // reading.
    EXPECT_FALSE(rs.Seek("=", true, "0000000001"));
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_TRUE(rs.IsNoMatch());
    // From the first non-current row the walk crosses pages into the current rows.
    ASSERT_TRUE(rs.Seek("=", false));
    walked.clear();
    for (; !rs.IsEOF(); rs.MoveNext())
        walked.push_back(rs.GetFieldValue("cpr_nr").AsText() +
                         (rs.GetFieldValue("nyeste").AsBool() ? "+" : "-"));
    // Of the numbers 0 to 299, 100 are divisible by 3. The 200 no rows therefore fill places 0 to
    // 199 and the yes rows start at place 200 with number 0.
    ASSERT_EQ(walked.size(), 300u);
    EXPECT_EQ(walked[0], "0000000001-");
    EXPECT_EQ(walked[199], "0000000299-");
    EXPECT_EQ(walked[200], "0000000000+");
    EXPECT_EQ(walked.back(), "0000000297+");
    // A seek on the leading field only, then an edit through the table.
    ASSERT_TRUE(rs.Seek("=", false));
    EXPECT_EQ(rs.GetFieldValue("cpr_nr").AsText(), "0000000001");
    rs.Edit();
    rs.SetFieldValue("navn", "Rettet");
    rs.Update();
    EXPECT_EQ(Column("select navn from Personer where cpr_nr = ?", "navn", {"0000000001"}),
              Names{"Rettet"});
    // Seek takes "=" here and refuses ">=" with an error, so a caller is not left on a wrong row.
    EXPECT_EQ(JetErrorOf([&] { rs.Seek(">=", false); }), jet::kNotSupported);
    // Index names are matched without regard to case, and a name that no index has is an error.
    EXPECT_EQ(JetErrorOf([&] { rs.SetCurrentIndex("ALDER"); }), 0);
    EXPECT_EQ(JetErrorOf([&] { rs.SetCurrentIndex("mangler"); }), jet::kItemNotFound);
}

TEST_F(DaoDatabaseTest, DynasetAddsEditsAndDeletes)
{
    Add("1", "a", true);
    Add("2", "b", true);
    CDaoRecordset rs(&m_db);
    rs.OpenSql("select * from Personer where nyeste = ? order by cpr_nr", {true});
    ASSERT_TRUE(rs.CanUpdate());
    EXPECT_EQ(rs.GetRecordCount(), 2);
    rs.Delete();
    // Delete leaves the recordset standing on the deleted record. Its fields cannot be read until
    // a move brings a new current record.
    EXPECT_EQ(JetErrorOf([&] { rs.GetFieldValue("navn"); }), jet::kNoCurrentRecord);
    rs.MoveNext();
    EXPECT_EQ(rs.GetFieldValue("navn").AsText(), "b");
    rs.AddNew();
    rs.SetFieldValue("cpr_nr", "3");
    rs.SetFieldValue("navn", "c");
    rs.Update();
    // The two rows added at the start took ids 1 and 2, so the new record must get a higher one.
    EXPECT_GT(rs.GetLastAddedId(), 2);
    // AddNew and Update do not move the recordset: it still stands on "b". The new record is
    // reached with a move, or known by GetLastAddedId.
    EXPECT_EQ(rs.GetFieldValue("navn").AsText(), "b");
    rs.MoveLast();
    EXPECT_EQ(rs.GetFieldValue("id").AsLong(), rs.GetLastAddedId());
    // Two at the start, less the deleted "a", plus the added "c". The new record joins at the end
    // of the open set, whatever the query's order by says.
    EXPECT_EQ(rs.GetRecordCount(), 2);
    EXPECT_EQ(Column("select navn from Personer order by navn", "navn"), (Names{"b", "c"}));
    // Before the first row, MoveNext comes to the first row; a move drops a pending edit.
    rs.MovePrev();
    // From "c" the first step back lands on "b" and this one goes before the first row.
    rs.MovePrev();
    EXPECT_TRUE(rs.IsBOF());
    rs.MoveNext();
    EXPECT_EQ(rs.GetFieldValue("navn").AsText(), "b");
    rs.Edit();
    rs.SetFieldValue("navn", "glemt");
    rs.MoveNext();
    // The move above dropped the edit, so there is nothing to write, and "glemt" must not end up
    // in the row that came next.
    EXPECT_EQ(JetErrorOf([&] { rs.Update(); }), jet::kUpdateWithoutEdit);

    CDaoRecordset counted(&m_db);
    counted.OpenSql("select count(*) from Personer");
    // A count has no row of the table behind it, so the result can be read but not edited.
    EXPECT_FALSE(counted.CanUpdate());
    EXPECT_EQ(counted.GetFieldValue(0).AsLong(), 2);
    EXPECT_EQ(JetErrorOf([&] { counted.Edit(); }), jet::kNotUpdatable);
}

TEST_F(DaoDatabaseTest, EditWritesOnlyTheFieldsWhoseValueChanged)
{
    Add("1", "a", true);
    // A trigger on one column shows whether an update wrote that column.
    ASSERT_EQ(sqlite3_exec(m_db.Handle(),
                           "CREATE TABLE Log (navn TEXT);"
                           "CREATE TRIGGER PersonerNavn AFTER UPDATE OF navn ON Personer "
                           "BEGIN INSERT INTO Log VALUES (NEW.navn); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Sets three fields each time, whether they differ or not, as a form that saves everything
    // would. Reading them back before the recordset closes checks that it shows the new values
    // itself.
    const auto edit = [&](const std::string& navn, double loen) {
        CDaoRecordset rs(&m_db);
        rs.OpenSql("select * from Personer where cpr_nr = ?", {"1"});
        rs.Edit();
        rs.SetFieldValue("navn", navn);
        rs.SetFieldValue("loen", loen);
        rs.SetFieldValue("nyeste", true);
        rs.Update();
        EXPECT_EQ(rs.GetFieldValue("navn").AsText(), navn);
        EXPECT_EQ(rs.GetFieldValue("loen").AsDouble(), loen);
    };
    // Just loen differs, going from NULL to 5; navn and nyeste are set to what they already hold.
    edit("a", 5.0);
    EXPECT_EQ(Column("select loen from Personer", "loen"), Names{"5"});
    EXPECT_TRUE(Column("select navn from Log", "navn").empty());
    // Nothing changed: no row is written at all.
    const int written = sqlite3_total_changes(m_db.Handle());
    edit("a", 5.0);
    EXPECT_EQ(sqlite3_total_changes(m_db.Handle()), written);
    // Queries treat "a" and "A" as equal, but the check for a change must not, or a corrected
    // capital letter would be lost.
    edit("A", 5.0);
    EXPECT_EQ(Column("select navn from Personer", "navn"), Names{"A"});
    EXPECT_EQ(Column("select navn from Log", "navn"), Names{"A"});
}

TEST_F(DaoDatabaseTest, LockHeldByAnotherCopyFailsWithinTheTimeout)
{
    CDaoDatabase other;
    other.Open(m_path, false, "");
    // The transaction with its insert holds SQLite's single write lock until the end of the test.
    // It is declared after the connection it uses, so it is undone before that connection closes.
    CTransaction holding(other);
    other.Execute("insert into Personer (cpr_nr) values (?)", {"9"});
    // The wait should end after 200 ms. The limit of two seconds below leaves room for a slow
    // machine and still catches a wait that ignores the timeout.
    m_db.SetBusyTimeout(200);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(JetErrorOf([&] { Add("1", "a", true); }), jet::kLocked);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // Readers are not blocked by the writer (write-ahead log).
    EXPECT_TRUE(Column("select cpr_nr from Personer", "cpr_nr").empty());
}

TEST_F(DaoDatabaseTest, ExclusiveOpenShutsOthersOut)
{
    // An exclusive open needs the file to itself, so the fixture's own connection has to go first.
    m_db.Close();
    CDaoDatabase first;
    first.Open(m_path, true, "");
    CDaoDatabase second;
    second.SetBusyTimeout(100);
    EXPECT_EQ(JetErrorOf([&] { second.Open(m_path, false, ""); }), jet::kOpenedExclusively);
}

TEST_F(DaoDatabaseTest, ExclusiveOpenNeedsEveryOtherCopyClosed)
{
    // An idle copy in rollback-journal mode holds no lock of SQLite's; it still counts.
    m_db.Execute("PRAGMA journal_mode=DELETE");
    CDaoDatabase second;
    second.SetBusyTimeout(100);
    // SQLite alone would let this open through, so the layer keeps a lock of its own for each open
    // copy. That lock is what refuses the exclusive open until m_db closes.
    EXPECT_EQ(JetErrorOf([&] { second.Open(m_path, true, ""); }), jet::kOpenedExclusively);
    m_db.Close();
    EXPECT_EQ(JetErrorOf([&] { second.Open(m_path, true, ""); }), 0);
}

TEST_F(DaoDatabaseTest, AUsersLockKeptPastItsConnectionShutsOthersOutUntilOpenedWithIt)
{
    m_db.Close();
    // Opens the file exclusively, takes the lock out of the connection and returns it. The
    // connection closes as the lambda ends, while the lock lives on in the returned descriptor.
    const auto alene = [this] {
        CDaoDatabase first;
        first.Open(m_path, true, "");
        return first.ReleaseUsersLock();
    };
    platform::file::CUniqueFd laas = alene();
    ASSERT_TRUE(laas.IsOpen());
    CDaoDatabase second;
    second.SetBusyTimeout(100);
    CDaoDatabase third;
    third.SetBusyTimeout(100);
    // The exclusive connection is closed; its lock still keeps everyone else out.
    EXPECT_EQ(JetErrorOf([&] { second.Open(m_path, false, ""); }), jet::kOpenedExclusively);
    // Opened with the lock, the file is shared: others come in, none alone.
    m_db.OpenHeld(m_path, "", std::move(laas));
    EXPECT_EQ(JetErrorOf([&] { second.Open(m_path, false, ""); }), 0);
    EXPECT_EQ(JetErrorOf([&] { third.Open(m_path, true, ""); }), jet::kOpenedExclusively);
    second.Close();
    m_db.Close();
    // Works only because both shared users, second and m_db, have closed by now.
    EXPECT_EQ(JetErrorOf([&] { third.Open(m_path, true, ""); }), 0);
    third.Close();
    // A failed open lets the lock go.
    laas = alene();
    // The name with "x" added does not exist, so the open fails after it was given the lock. The
    // exclusive open that follows would be refused if the lock had stayed behind.
    EXPECT_EQ(JetErrorOf([&] { m_db.OpenHeld(m_path + "x", "", std::move(laas)); }),
              jet::kFileNotFound);
    EXPECT_EQ(JetErrorOf([&] { second.Open(m_path, true, ""); }), 0);
}

TEST_F(DaoDatabaseTest, TransactionRollsBackUnlessCommitted)
{
    {
        CTransaction transaction(m_db);
        Add("1", "a", true);
        {
            CTransaction inner(m_db);
            Add("2", "b", true);
            // An inner commit only passes its work to the level outside. The outer transaction
            // ends without a commit, so row 2 goes along with row 1.
            inner.Commit();
        }
    }
    EXPECT_TRUE(Column("select cpr_nr from Personer", "cpr_nr").empty());
    {
        CTransaction transaction(m_db);
        Add("1", "a", true);
        {
            CTransaction inner(m_db);
            // Here the roles are swapped: the inner level is undone at its brace, and the outer
            // one can still go on and commit row 1.
            Add("2", "b", true);
        }
        transaction.Commit();
    }
    EXPECT_EQ(Column("select cpr_nr from Personer", "cpr_nr"), Names{"1"});
}

TEST_F(DaoDatabaseTest, NestedTransactionsUndoOnlyTheirOwnLevel)
{
    {
        CTransaction outer(m_db);
        Add("1", "a", true);
        {
            // Never committed, so when its scope ends it takes row 2 and also row 3, which the
            // committed inner level had passed up to it. Row 4 was already undone at its own
            // level.
            CTransaction middle(m_db);
            Add("2", "b", true);
            {
                CTransaction inner(m_db);
                Add("3", "c", true);
                inner.Commit();
            }
            {
                CTransaction undone(m_db);
                Add("4", "d", true);
            }
        }
        {
            CTransaction kept(m_db);
            Add("5", "e", true);
            kept.Commit();
        }
        outer.Commit();
    }
    // Row 1 belongs to the outer level and row 5 to a level that was committed into it; the rest
    // went with the middle one.
    EXPECT_EQ(Column("select cpr_nr from Personer order by cpr_nr", "cpr_nr"), (Names{"1", "5"}));
}

TEST_F(DaoDatabaseTest, WhatFollowsACommitRunsOnlyWhenTheOutermostCommitWent)
{
    Names ran;
    const auto after = [&](const char* name) {
        m_db.AfterCommit([&ran, name] { ran.push_back(name); });
    };
    // With no transaction open there is nothing to wait for, so the action runs at once.
    after("outside");
    {
        CTransaction outer(m_db);
        after("outer");
        {
            CTransaction inner(m_db);
            after("inner");
            inner.Commit();
        }
        {
            CTransaction undone(m_db);
            after("undone");
        }
        // The inner commit has run nothing so far, since the outer level could still roll back.
        // "undone" was dropped together with its level.
        EXPECT_EQ(ran, Names{"outside"});
        outer.Commit();
    }
    // The waiting actions ran in the order they were registered.
    EXPECT_EQ(ran, (Names{"outside", "outer", "inner"}));
    // A commit that fails keeps nothing for the next one.
    {
        CTransaction failing(m_db);
        after("failed");
        // Makes the first matching COMMIT fail as on a full disk, and just that one. The empty
        // second entry puts no demand on bound values.
        CPlannedStepFailure full({"COMMIT", "", SQLITE_FULL, 1, 1});
        EXPECT_THROW(failing.Commit(), CDaoException);
    }
    {
        // An action left over from the failed commit would run with this one, and "failed" would
        // then show up in the list.
        CTransaction next(m_db);
        next.Commit();
    }
    EXPECT_EQ(ran, (Names{"outside", "outer", "inner"}));
}

TEST_F(DaoDatabaseTest, NestedTransactionsPrepareNoNewStatements)
{
    const auto statements = [this] {
        int count = 0;
        // Asks SQLite for each statement still prepared on the connection, so one that is made
        // anew for every level and kept would show as growth.
        for (sqlite3_stmt* s = sqlite3_next_stmt(m_db.Handle(), nullptr); s != nullptr;
             s = sqlite3_next_stmt(m_db.Handle(), s))
            ++count;
        return count;
    };
    const auto nest = [this](const std::string& prefix, int times) {
        CTransaction outer(m_db);
        for (int i = 0; i < times; ++i)
        {
            CTransaction inner(m_db);
            Add(prefix + std::to_string(i), "x", false);
            if (i % 2 == 0)
                inner.Commit();
        }
        outer.Commit();
    };
    // Two rounds are needed: round 0 commits and round 1 rolls back, so the statements for both
    // endings are prepared before the count is taken.
    nest("a", 2);
    const int before = statements();
    nest("b", 50);
    EXPECT_EQ(statements(), before);
    // Every other inner transaction was committed.
    EXPECT_EQ(Column("select cpr_nr from Personer", "cpr_nr").size(), 1u + 25u);
}

TEST_F(DaoDatabaseTest, ReadRunKeepsOneSnapshotUntilPaused)
{
    CDaoDatabase other;
    other.Open(m_path, false, "");
    other.SetBusyTimeout(100);
    {
        CReadTransaction run(m_db);
        EXPECT_TRUE(Column("select cpr_nr from Personer", "cpr_nr").empty());
        other.Execute("insert into Personer (cpr_nr) values (?)", {"9"});
        // The other copy has committed its row, but the run still reads the state from its first
        // read.
        EXPECT_TRUE(Column("select cpr_nr from Personer", "cpr_nr").empty());
        run.Pause();
        EXPECT_EQ(Column("select cpr_nr from Personer", "cpr_nr"), Names{"9"});
    }

    {
        CReadTransaction run(m_db);
        run.Pause();
        other.Execute("delete from Personer");
        // Resume begins a new snapshot, so the delete made during the pause is seen, while the
        // insert that follows below is not.
        run.Resume();
        EXPECT_TRUE(Column("select cpr_nr from Personer", "cpr_nr").empty());
        other.Execute("insert into Personer (cpr_nr) values (?)", {"8"});
        EXPECT_TRUE(Column("select cpr_nr from Personer", "cpr_nr").empty());
    }
    EXPECT_EQ(Column("select cpr_nr from Personer", "cpr_nr"), Names{"8"});
    m_db.Execute("delete from Personer");

    // Inside a transaction it leaves that transaction alone.
    {
        CTransaction transaction(m_db);
        Add("1", "a", true);
        {
            // The run sees the transaction's own uncommitted row. Its end neither commits nor
            // rolls back; the row goes when the surrounding transaction ends without a commit.
            CReadTransaction run(m_db);
            EXPECT_EQ(Column("select cpr_nr from Personer", "cpr_nr"), Names{"1"});
        }
    }
    EXPECT_TRUE(Column("select cpr_nr from Personer", "cpr_nr").empty());
}

TEST_F(DaoDatabaseTest, AReadRunWhoseCommitFailsSaysSo)
{
    // What was written under the run's lock cannot be committed on a full disk: Pause()
    // throws rather than roll it back in silence, and gives the lock back.
    CReadTransaction run(m_db);
    // The note is over four times the file size limit set below, so the commit cannot get all of
    // it to disk.
    m_db.Execute("insert into Personer (cpr_nr, note) values (?, ?)",
                 {"7", std::string(300000, 'x')});
    {
        testsupport::CFileSizeLimit fuld(64 * 1024);
        // Asks for an error but not for a particular code. The limit ends with this block, so the
        // later writes have room again.
        EXPECT_NE(JetErrorOf([&] { run.Pause(); }), 0);
    }
    EXPECT_TRUE(Column("select cpr_nr from Personer", "cpr_nr").empty());
    CDaoDatabase other;
    other.Open(m_path, false, "");
    other.SetBusyTimeout(100);
    // With a wait of 100 ms, this insert would throw if the run still held the write lock. Then
    // row "8" alone is found, since row "7" was rolled back.
    other.Execute("insert into Personer (cpr_nr) values (?)", {"8"});
    EXPECT_EQ(Column("select cpr_nr from Personer", "cpr_nr"), Names{"8"});
}

} // namespace

TEST_F(DaoDatabaseTest, TableDefinitionFollowsEveryChangeOfTheSchema)
{
    // Builds a new definition on each call, so any knowledge kept between calls must notice that
    // the schema changed. The table is asked for in lower case and must report its name as it was
    // declared.
    const auto fields = [this] {
        CDaoTableDef def(&m_db);
        def.Open("personer");
        EXPECT_EQ(def.GetName(), "Personer");
        Names names;
        for (int i = 0; i < def.GetFieldCount(); ++i)
            names.push_back(def.GetFieldInfo(i).name);
        EXPECT_EQ(def.GetIndexCount(), 2);
        return names;
    };
    EXPECT_EQ(fields().size(), 7u);
    // Asked again with nothing changed in between, so that a repeated lookup is covered as well as
    // a first one.
    EXPECT_EQ(fields().size(), 7u);

    // Another copy of the program adds a column.
    {
        CDaoDatabase other;
        other.Open(m_path, false, "");
        CDaoTableDef def(&other);
        def.Open("Personer");
        def.CreateField("ekstra", dbLong, 4, dbFixedField);
    }
    EXPECT_EQ(fields().back(), "ekstra");

    // A column added in a transaction that is rolled back is gone again.
    {
        CTransaction transaction(m_db);
        CDaoTableDef def(&m_db);
        def.Open("Personer");
        def.CreateField("midlertidig", dbLong, 4, dbFixedField);
        // Inside the transaction the new column must already show. After the rollback the answer
        // must go back, so what was learned here may not be kept.
        EXPECT_EQ(fields().back(), "midlertidig");
    }
    EXPECT_EQ(fields().back(), "ekstra");
    EXPECT_EQ(fields().size(), 8u);
    EXPECT_EQ(JetErrorOf([this] { CDaoTableDef(&m_db).Open("Ingen"); }), jet::kNoSuchTable);
}

TEST_F(DaoDatabaseTest, ForwardReadWalksEachRowOnceBesideOtherReads)
{
    for (int k = 1; k <= 5; ++k)
        Add(std::to_string(k), k % 2 ? "ulige" : "lige", k == 5, 40000 + k);
    // Gives 2001, 4002 and 5002.5 for rows 2, 4 and 5. Row 3 is left out so that its loen stays
    // NULL.
    m_db.Execute("update Personer set loen = 1000.5 * cpr_nr where cpr_nr <> '3'");
    CDaoRecordset rs(&m_db);
    rs.OpenSqlForward("select cpr_nr, nyeste, foedsel, loen, note from Personer where cpr_nr "
                      ">= ? order by cpr_nr",
                      {std::string("2")});
    EXPECT_TRUE(rs.IsForwardOnly());
    EXPECT_FALSE(rs.CanUpdate());
    EXPECT_FALSE(rs.IsBOF());
    EXPECT_EQ(rs.GetFieldCount(), 5);
    // Field names are matched without regard to case, and positions count from 0 in the order of
    // the select list.
    EXPECT_EQ(rs.FindField("LOEN"), 3);
    std::vector<std::string> rows;
    for (; !rs.IsEOF(); rs.MoveNext())
    {
        // The fields read as a dynaset gives them: yes/no, dates, numbers and NULL.
        rows.push_back(rs.GetFieldValue("cpr_nr").AsText() + " " +
                       (rs.GetFieldValue("nyeste").AsBool() ? "ja" : "nej") + " " +
                       std::to_string(rs.FieldValueRef(2).AsDate().GetDay()) + " " +
                       rs.GetFieldValue("loen").AsText() + " " +
                       (rs.GetFieldValue(4).IsNull() ? "null" : "?"));
        // Another read, and a write, on the same database while this one is open.
        EXPECT_EQ(Column("select navn from Personer where cpr_nr = ?", "navn",
                         {rs.GetFieldValue("cpr_nr")}).size(),
                  1U);
        // Row 1 lies outside the query's range, so the write disturbs the open read without
        // changing any value it should return.
        m_db.Execute("update Personer set note = 'set' where cpr_nr = '1'");
    }
    // Day number 40002 is 8 July 2009, hence the 8 for row 2, and the later rows follow a day
    // apart. The double space in row 3 is its NULL loen, which reads as empty text.
    EXPECT_EQ(rows, (Names{"2 nej 8 2001 null", "3 nej 9  null", "4 nej 10 4002 null",
                           "5 ja 11 5002.5 null"}));
    // The loop ended past the last row, and a further step is an error rather than a silent stay
    // at the end.
    EXPECT_EQ(JetErrorOf([&] { rs.MoveNext(); }), jet::kNoCurrentRecord);
    EXPECT_EQ(JetErrorOf([&] { rs.GetFieldValue("navn"); }), jet::kItemNotFound);

    // Only forward: every other move, a change and the count are refused.
    rs.OpenSqlForward("select * from Personer order by cpr_nr");
    rs.MoveNext();
    EXPECT_EQ(rs.GetFieldValue("cpr_nr").AsText(), "2");
    for (const auto& refused : std::vector<std::function<void()>>{
             [&] { rs.MovePrev(); }, [&] { rs.MoveFirst(); }, [&] { rs.MoveLast(); },
             [&] { rs.GetRecordCount(); }, [&] { rs.Edit(); }, [&] { rs.AddNew(); },
             [&] { rs.Delete(); }})
        EXPECT_EQ(JetErrorOf(refused), jet::kNotSupported);
    // The refused calls did not move the recordset, which still stands on the row MoveNext
    // reached.
    EXPECT_EQ(rs.GetFieldValue("cpr_nr").AsText(), "2");

    // No rows; a statement that cannot be prepared; a wrong count of values. A plain open
    // afterwards is a dynaset again.
    rs.OpenSqlForward("select * from Personer where cpr_nr = 'x'");
    // With no rows, the start and the end are both reported, as for an empty dynaset.
    EXPECT_TRUE(rs.IsBOF());
    EXPECT_TRUE(rs.IsEOF());
    EXPECT_EQ(JetErrorOf([&] { rs.OpenSqlForward("select * from Ingen"); }), jet::kNoSuchTable);
    // The recordset had an open result before the failed call. It must end up closed, or a caller
    // could read the old rows as if they answered the new query.
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_NE(JetErrorOf([&] { rs.OpenSqlForward("select * from Personer where cpr_nr = ?"); }),
              0);
    EXPECT_FALSE(rs.IsOpen());
    rs.OpenSql("select * from Personer order by cpr_nr");
    EXPECT_FALSE(rs.IsForwardOnly());
    EXPECT_EQ(rs.GetRecordCount(), 5);
}

TEST_F(DaoDatabaseTest, PlannedStepFailureMeetsOnlyTheMatchingStatementAndValue)
{
    Add("0101", "Anna", true);
    Add("0202", "Bo", true);
    const std::string sql = "select navn from Personer where cpr_nr = ?";
    struct Case
    {
        int code;
        int jetError;
    };
    // BUSY and LOCKED are different codes in SQLite but give the same Jet error, since to the
    // caller both mean that someone else holds the lock.
    for (const Case& c : {Case{SQLITE_IOERR, jet::kDiskError}, Case{SQLITE_CORRUPT, jet::kCorrupt},
                          Case{SQLITE_BUSY, jet::kLocked}, Case{SQLITE_LOCKED, jet::kLocked}})
    {
        SCOPED_TRACE(c.code);
        // Fails a step when the statement contains this text, in any case, and has this value
        // bound. The text alone would also match the count query below.
        CPlannedStepFailure plan({"from personer", "0101", c.code});
        int thrown = 0;
        std::string message;
        try
        {
            Column(sql, "navn", {std::string("0101")});
        }
        catch (const CDaoException& e)
        {
            thrown = e.GetJetError();
            message = e.what();
        }
        EXPECT_EQ(thrown, c.jetError);
        // The engine's own text for the code, not the handle's stale "not an error".
        EXPECT_EQ(message, sqlite3_errstr(c.code));
        EXPECT_EQ(m_db.LastFailureCode(), c.code);
        // Another employee's row and another statement read as usual.
        EXPECT_EQ(Column(sql, "navn", {std::string("0202")}), std::vector<std::string>{"Bo"});
        EXPECT_EQ(Column("select count(*) as n from Personer", "n"),
                  std::vector<std::string>{"2"});
        // Just the one planned step has failed, and the number starts afresh with each plan.
        EXPECT_EQ(FailedSteps(), 1);
    }
    // Counting: the third matching step only (a read of one row steps to the row and to the
    // end); once planned away, nothing fails.
    {
        // Reading Anna uses steps 1 and 2, the row and the end. The first step for "0202" is then
        // the third match and fails, and reading "0202" again succeeds because one failure was all
        // that was planned.
        CPlannedStepFailure plan({"from personer where", "", SQLITE_IOERR, 3, 1});
        EXPECT_EQ(Column(sql, "navn", {std::string("0101")}), std::vector<std::string>{"Anna"});
        EXPECT_EQ(JetErrorOf([&] { Column(sql, "navn", {std::string("0202")}); }),
                  jet::kDiskError);
        EXPECT_EQ(Column(sql, "navn", {std::string("0202")}), std::vector<std::string>{"Bo"});
    }
    EXPECT_EQ(Column(sql, "navn", {std::string("0101")}), std::vector<std::string>{"Anna"});
}
