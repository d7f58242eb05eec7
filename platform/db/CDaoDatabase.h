#pragma once

#include "platform/CUniqueFd.h"
#include "platform/db/Aendringslog.h"
#include "platform/db/CVariant.h"
#include "platform/db/SqliteHandle.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db
{

class CStatementCache;
class CAendringslog;
class CLevendeBlikke;

/// One database file: our stand-in for DAO's database over SQLite. Statements are
/// written in the Jet dialect (see JetSql.h); every value is a bound "?" parameter.
/// Failures throw CDaoException with the Jet error number.
class CDaoDatabase
{
public:
    CDaoDatabase();
    ~CDaoDatabase();
    CDaoDatabase(const CDaoDatabase&) = delete;
    CDaoDatabase& operator=(const CDaoDatabase&) = delete;

    /// Creates a new, empty database file and leaves it open (shared). 3204 when the
    /// file exists already.
    void Create(const std::string& path);
    /// Opens an existing file, never read-only. 3024 when it does not exist, 3343 when
    /// it is no database, 3031 for a wrong password (an empty one when one is set),
    /// 3051 when it may only be read, 3356 when another user holds it exclusively (or,
    /// for an exclusive open, has it open at all).
    void Open(const std::string& path, bool exclusive, const std::string& password);
    /// Hands this connection's lock on the users file (UsersFile) to the caller, who keeps
    /// it past Close(): taken by an exclusive open, it keeps the file shut to every other
    /// user for as long as the caller holds it. Empty when the connection holds none (a
    /// folder or file system without such locks).
    [[nodiscard]] platform::file::CUniqueFd ReleaseUsersLock() { return std::move(m_usersFd); }
    /// Opens the file shared, as Open does, with the exclusive users lock the caller holds
    /// (from ReleaseUsersLock): the lock becomes this connection's and turns shared only once
    /// the file is open, so that no other user gets in first. A failed open lets it go; an
    /// empty lock opens as Open(path, false, password).
    void OpenHeld(const std::string& path, const std::string& password,
                  platform::file::CUniqueFd usersLock);
    /// Closes the file; nothing when it is not open. Never throws.
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    /// The path of the open file ("" when closed).
    std::string GetName() const { return m_path; }

    /// Throws 3031 when the password is not the open file's password.
    void CheckPassword(const std::string& password);
    /// Sets, changes or (with an empty new password) removes the password. Needs the
    /// file opened exclusively; 3031 when the old password is wrong.
    void SetPassword(const std::string& oldPassword, const std::string& newPassword);

    /// Runs an action statement (insert, update, delete, DDL) in the Jet dialect; the
    /// result is the number of rows it changed.
    long Execute(const std::string& jetSql, const Params& params = {});

    /// The engine's quick integrity check of the open file: true when it finds nothing
    /// wrong, false when the file is damaged (or cannot be read through).
    bool QuickCheck();
    /// Asked before every statement that writes, on the writing thread; false refuses it
    /// (3049). Kept when the file is opened again; an empty gate lets every write through.
    void SetWriteGate(std::function<bool()> gate);
    /// Asks the write gate as a write would, for work that replaces the file rather than
    /// writing through this connection; true when no gate is set.
    [[nodiscard]] bool PassWriteGate();

    /// True when a table of exactly this name (case-sensitive) exists.
    bool TableExists(const std::string& name);
    /// The stored name of a table, found case-insensitively as Jet does; "" if none.
    std::string FindTable(const std::string& name);
    /// The program's tables, without the engine's and the layer's own.
    std::vector<std::string> GetTableNames();

    /// The file beside the database whose lock tells who has it open.
    static std::string UsersFile(const std::string& path) { return path + "-users"; }
    /// How long a statement waits for another user's lock before it fails with 3218.
    void SetBusyTimeout(int milliseconds);
    int GetBusyTimeout() const { return m_busyTimeoutMs; }
    /// True when the file uses the write-ahead log (local disks), false for the
    /// rollback journal (network file systems).
    bool UsesWal() const { return m_wal; }

    /// The running program this connection writes for, in the record of changes
    /// (Aendringslog.h): made with the object and kept when the file is opened again
    /// (compaction, a new password), so that the program's earlier stores stay its own.
    const std::string& Program() const { return m_program; }
    /// The record's entries of the running transaction; nullptr when the file is not open.
    CAendringslog* Aendringslog() const { return m_log.get(); }

    /// The open SQLite handle (for the layer's own classes and benchmarks).
    sqlite3* Handle() const { return m_db.get(); }
    /// A prepared statement for SQLite SQL, kept for reuse; reset and unbound. The
    /// statement stays owned by the database.
    sqlite3_stmt* Prepare(const std::string& sqliteSql);
    /// What a reader derived from a statement that Prepare gave, kept for the next use of
    /// the same statement and dropped with it.
    std::shared_ptr<const void>& StatementData(sqlite3_stmt* stmt);
    /// What the layer derived from the schema under a key (a table's definition), kept
    /// while the schema stays as it is: dropped once any connection has changed a table or
    /// an index, and at every rollback.
    std::shared_ptr<const void>& SchemaData(const std::string& key);
    /// The engine's count of changes of the schema, kept in the file's header.
    int SkemaVersion();
    /// Drops everything SchemaData keeps (a rollback may have undone a change of the schema).
    void ForgetSchemaData();
    /// Translates Jet SQL once and caches the result.
    const std::string& Translate(const std::string& jetSql);
    /// FindSingleTableSelect of a translated statement, worked out once per statement text.
    bool SingleTableSelect(const std::string& sqliteSql, std::string& table,
                           std::size_t& insertAt);
    /// Throws the CDaoException that belongs to the handle's last error. A failed read
    /// (reading) says nothing of whether writes would go through: GetWriteBlock stays.
    [[noreturn]] void Throw(int sqliteCode, bool reading = false) const;

    /// What keeps every write from succeeding now, whoever's row it is.
    enum class WriteBlock
    {
        None,
        /// Another user holds the write lock.
        Locked,
        DiskFull,
        /// The file or its file system may only be read.
        ReadOnly,
        /// The disk reported an error.
        DiskError
    };
    /// The block behind the last engine failure since ClearWriteBlock() (None when the
    /// failure was about the statement or its row).
    WriteBlock GetWriteBlock() const { return m_writeBlock; }
    /// Forgets the block, and starts counting the failures FailedSinceClear asks about.
    void ClearWriteBlock()
    {
        m_writeBlock = WriteBlock::None;
        m_failuresAtClear = m_failureCount;
    }
    /// Whether the engine failed (as FailureCount counts) since ClearWriteBlock().
    bool FailedSinceClear() const { return m_failureCount != m_failuresAtClear; }
    /// The SQLite result code of the last engine failure thrown (0 when none yet), also of
    /// a read; kept until the next failure.
    int LastFailureCode() const { return m_lastFailureCode; }
    /// The engine's text of that failure.
    const std::string& LastFailureMessage() const { return m_lastFailureMessage; }
    /// How many engine failures were thrown on this connection, caught or not, other than
    /// those a caller meets by design (a duplicate key, a table not created yet): a run
    /// compares it before and after one employee to know whether anything failed.
    unsigned long FailureCount() const { return m_failureCount; }
    /// Of those, the failures of reads.
    unsigned long ReadFailureCount() const { return m_readFailureCount; }
    /// How many writes a unique index refused on this connection: a caller compares it
    /// before and after a write to tell a taken key from any other failure.
    unsigned long DuplicateKeyCount() const { return m_duplicateKeyCount; }
    /// The unique index that refused the last duplicate key ("" when it is not known).
    const std::string& LastDuplicateIndex() const { return m_lastDuplicateIndex; }
    /// How many commits were refused for rows another running program wrote after their
    /// look (CAndenArbejdsstation), and the rows of the last refusal.
    unsigned long RefusalCount() const { return m_refusals; }
    const std::vector<AndenAendring>& LastRefusal() const { return m_lastRefusal; }
    /// Binds values to a statement's "?" in order; 3061 when the counts differ.
    void Bind(sqlite3_stmt* stmt, const Params& params) const;
    /// Runs a statement of the layer's own (SQLite SQL) to its end.
    void Run(const std::string& sqliteSql, const Params& params = {});
    /// Runs action once the running transaction is committed to the file, at once when
    /// none is running; drops it when the transaction, or the nested one that asked, is
    /// rolled back. For what a change keeps in memory beside the file, which must not run
    /// ahead of a commit that may yet fail.
    void AfterCommit(std::function<void()> action);

private:
    void OpenExisting(const std::string& path, bool exclusive, const std::string& password,
                      platform::file::CUniqueFd usersLock);
    void OpenHandle(const std::string& path, bool exclusive, bool create);
    void LockUsers(const std::string& path, bool exclusive);
    /// Turns the exclusive users lock this connection holds into a shared one.
    void ShareUsersLock();
    void ChooseJournal(const std::string& path);
    /// Sets up the record of changes on the opened handle; alone: no other user has the file.
    void OpenLog();
    /// True when no other user holds the users file now (its lock could be made exclusive).
    /// Run without the statement's own transaction: the write gate asked when askGate is set.
    void RunPrepared(const std::string& sqliteSql, sqlite3_stmt* stmt, const Params& params,
                     bool askGate);
    /// Makes the record of changes know the key columns of the tables a statement writes
    /// (before it runs), or read them again after it changed a table's definition (efter).
    void KendSkrevneTabeller(sqlite3_stmt* stmt, bool efter);
    /// The outermost transaction was committed: runs what AfterCommit kept.
    void Committed();
    /// A transaction was rolled back: drops what AfterCommit kept after the first kept.
    void RolledBack(std::size_t kept);

    std::string m_program;
    /// The rows the last writing statement of Run changed.
    long m_changes = 0;
    std::unique_ptr<CAendringslog> m_log;
    std::shared_ptr<CLevendeBlikke> m_blikke;
    unsigned long m_refusals = 0;
    std::vector<AndenAendring> m_lastRefusal;
    SqliteDb m_db;
    /// The file beside the database on which every user holds a shared lock, and an
    /// exclusive user an exclusive one (none when the folder allows no such file).
    platform::file::CUniqueFd m_usersFd;
    std::string m_path;
    int m_busyTimeoutMs = 3000;
    mutable WriteBlock m_writeBlock = WriteBlock::None;
    mutable int m_lastFailureCode = 0;
    mutable std::string m_lastFailureMessage;
    mutable unsigned long m_failureCount = 0;
    mutable unsigned long m_readFailureCount = 0;
    mutable unsigned long m_duplicateKeyCount = 0;
    mutable unsigned long m_failuresAtClear = 0;
    mutable std::string m_lastDuplicateIndex;
    bool m_wal = false;
    std::unique_ptr<CStatementCache> m_cache;
    std::function<bool()> m_writeGate;
    /// What AfterCommit keeps for the running transaction, in the order asked.
    std::vector<std::function<void()>> m_afterCommit;

    friend class CTransaction;
    friend class CReadTransaction;
};

/// A transaction: everything between construction and Commit() happens whole or not
/// at all; the destructor rolls back unless Commit() ran. Nests (as a savepoint) when
/// a transaction is already running. Throws 3218 when the write lock stays taken.
class CTransaction
{
public:
    explicit CTransaction(CDaoDatabase& db);
    ~CTransaction();
    CTransaction(const CTransaction&) = delete;
    CTransaction& operator=(const CTransaction&) = delete;

    void Commit();

private:
    CDaoDatabase& m_db;
    std::string m_savepoint;
    /// How many AfterCommit actions were kept when this began: those after it are its own.
    std::size_t m_afterCommitMark = 0;
    /// The engine's count of schema changes when the outermost transaction began, while an
    /// observer of writes is set (-1: not read).
    int m_skema = -1;
    /// The thread's count of told changes of the schema then (or when the statement a
    /// transaction is made for was prepared, which tells its own).
    long long m_skemaFortalt = 0;
    bool m_done = false;
    friend class CDaoDatabase;
};

/// A run that only reads: its statements share one read lock and one snapshot. Does nothing
/// inside a running transaction. Pause() gives the lock back (before a question to the user
/// or a write of its own, so that other copies are not kept from writing) and throws when
/// its commit fails, never rolling back in silence; Resume() takes it again.
class CReadTransaction
{
public:
    explicit CReadTransaction(CDaoDatabase& db);
    ~CReadTransaction();
    CReadTransaction(const CReadTransaction&) = delete;
    CReadTransaction& operator=(const CReadTransaction&) = delete;

    void Pause();
    void Resume();

private:
    CDaoDatabase& m_db;
    bool m_running = false;
};

} // namespace platform::db
