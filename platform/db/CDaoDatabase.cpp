#include "platform/db/CDaoDatabase.h"

#include "platform/db/Aendring.h"
#include "platform/db/CDaoException.h"
#include "platform/db/Aendringslog.h"
#include "platform/db/IntegrityCheck.h"
#include "platform/db/JetSql.h"
#include "platform/db/SqliteErrors.h"
#include "platform/db/StepFailure.h"

#include <sodium.h>
#include <sqlite3.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <filesystem>
#include <malloc.h>
#include <new>
#include <optional>
#include <random>
#include <sys/vfs.h>
#include <unordered_map>
#include <utility>

namespace platform::db
{
namespace
{
/// The statement the layer is running on this thread, for the observer of writes.
thread_local const std::string* t_koererSql = nullptr;

class CKoererSql
{
public:
    explicit CKoererSql(const std::string& sql) : m_forrige(t_koererSql) { t_koererSql = &sql; }
    ~CKoererSql() { t_koererSql = m_forrige; }
    CKoererSql(const CKoererSql&) = delete;
    CKoererSql& operator=(const CKoererSql&) = delete;

private:
    const std::string* m_forrige;
};

/// A statement's first word, in capitals.
std::string ForsteOrd(std::string_view sql)
{
    std::size_t i = 0;
    while (i < sql.size() && (sql[i] == ' ' || sql[i] == '\n' || sql[i] == '\t'))
        ++i;
    std::string ord;
    for (; i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i])); ++i)
        ord += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i])));
    return ord;
}

/// BEGIN, COMMIT, savepoints and pragmas say when and how the statements around them write;
/// a pragma that changes what the file stores is told by the authorizer (Godkend).
bool Transaktionsstyring(std::string_view sql)
{
    const std::string ord = ForsteOrd(sql);
    return ord == "BEGIN" || ord == "COMMIT" || ord == "END" || ord == "ROLLBACK"
           || ord == "SAVEPOINT" || ord == "RELEASE" || ord == "PRAGMA";
}

/// Statements the engine refuses inside a transaction.
bool UdenTransaktion(std::string_view sql)
{
    const std::string ord = ForsteOrd(sql);
    return ord == "VACUUM" || ord == "ATTACH" || ord == "DETACH";
}

std::string_view KoererSql()
{
    return t_koererSql ? std::string_view(*t_koererSql) : std::string_view();
}

void FortaelRaekke(void*, int, const char* fil, const char* tabel, sqlite3_int64)
{
    // The record of changes is the layer's own, written with the rows it tells of.
    if (HarSkriveIagttager() && !(tabel && std::string_view(tabel).starts_with(kAendringslog)))
        FortaelSkrivning(KoererSql(), tabel ? tabel : "", {}, fil ? fil : "");
}

/// A write the engine's authorizer told when it prepared a statement.
struct Fortalt
{
    std::string art;
    std::string tabel;
    std::string fil;
    bool operator==(const Fortalt&) const = default;
};

/// While the layer prepares a statement of its own (CDaoDatabase::Prepare): what the
/// authorizer tells goes here, to be kept with the statement and told at each use of it.
thread_local std::vector<Fortalt>* t_forbereder = nullptr;

bool Skemaraekke(std::string_view tabel)
{
    return tabel == "sqlite_master" || tabel == "sqlite_temp_master"
           || tabel == "sqlite_schema" || tabel == "sqlite_temp_schema";
}

/// Pragmas that change what the file stores when given a value (the numbers in its header,
/// its page layout) or always (giving free pages back). The journal and the connection's
/// settings are not among them: they say how the connection writes, not what is stored.
bool SkrivendePragma(std::string_view navn, const char* vaerdi)
{
    if (navn == "incremental_vacuum")
        return true;
    return vaerdi && (navn == "user_version" || navn == "application_id"
                      || navn == "schema_version" || navn == "auto_vacuum"
                      || navn == "page_size");
}

/// What the authorizer's action says of a statement that writes, as art and table; nothing
/// for a read, transaction control, a pragma that stores nothing, attaching a file (the
/// writes on it are told by themselves) and the schema's own rows (told as the change of
/// the schema that writes them).
std::optional<Fortalt> Skrivende(int handling, const char* a, const char* b, const char* fil)
{
    const auto med = [fil](std::string art, const char* tabel) {
        return Fortalt{std::move(art), tabel ? tabel : "", fil ? fil : ""};
    };
    switch (handling)
    {
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
        if (!a || Skemaraekke(a))
            return std::nullopt;
        return med(handling == SQLITE_INSERT   ? "insert"
                   : handling == SQLITE_UPDATE ? "update"
                                               : "delete",
                   a);
    case SQLITE_CREATE_TABLE:
    case SQLITE_CREATE_TEMP_TABLE:
        return med("create table", a);
    case SQLITE_DROP_TABLE:
    case SQLITE_DROP_TEMP_TABLE:
        return med("drop table", a);
    case SQLITE_CREATE_INDEX:
    case SQLITE_CREATE_TEMP_INDEX:
        return med("create index", b);
    case SQLITE_DROP_INDEX:
    case SQLITE_DROP_TEMP_INDEX:
        return med("drop index", b);
    case SQLITE_CREATE_VIEW:
    case SQLITE_CREATE_TEMP_VIEW:
        return med("create view", a);
    case SQLITE_DROP_VIEW:
    case SQLITE_DROP_TEMP_VIEW:
        return med("drop view", a);
    case SQLITE_CREATE_TRIGGER:
    case SQLITE_CREATE_TEMP_TRIGGER:
        return med("create trigger", b);
    case SQLITE_DROP_TRIGGER:
    case SQLITE_DROP_TEMP_TRIGGER:
        return med("drop trigger", b);
    case SQLITE_CREATE_VTABLE:
        return med("create table", a);
    case SQLITE_DROP_VTABLE:
        return med("drop table", a);
    case SQLITE_ALTER_TABLE:
        // The database comes first here, then the table.
        return Fortalt{"alter table", b ? b : "", a ? a : ""};
    case SQLITE_REINDEX:
        return med("reindex", a);
    case SQLITE_ANALYZE:
        return med("analyze", a);
    case SQLITE_PRAGMA:
        if (!a || !SkrivendePragma(a, b))
            return std::nullopt;
        return med(std::string("pragma ") + a, nullptr);
    default:
        return std::nullopt;
    }
}

/// How many changes of the schema this thread's statements told: a commit whose schema
/// cookie moved with none of them told has one made past the authorizer.
thread_local long long t_skemaFortalt = 0;

void FortaelFortalt(std::string_view sql, const Fortalt& f)
{
    if (f.art != "insert" && f.art != "update" && f.art != "delete" && !f.art.starts_with("pragma")
        && f.art != "analyze")
        ++t_skemaFortalt;
    FortaelSkrivning(sql, f.tabel, f.art, f.fil);
}

/// The engine's authorizer on every connection of the layer: asked about each action of a
/// statement as it is prepared, also a statement prepared past the layer on its handle and
/// one the engine prepares again. It refuses nothing; it tells the writes, so that the
/// observer hears of those no row shows (a delete without a where, a dropped table, a
/// pragma, a statement given to a read) and of those written past the layer.
int Godkend(void*, int handling, const char* a, const char* b, const char* fil, const char*)
{
    if (handling == SQLITE_READ || handling == SQLITE_SELECT || handling == SQLITE_FUNCTION)
        return SQLITE_OK;
    if (!t_forbereder && !HarSkriveIagttager())
        return SQLITE_OK;
    std::optional<Fortalt> skrivning = Skrivende(handling, a, b, fil);
    // The record of changes is the layer's own, written with the rows it tells of; the
    // engine makes its table of positions with it.
    if (!skrivning || skrivning->tabel.starts_with(kAendringslog)
        || skrivning->tabel == "sqlite_sequence")
        return SQLITE_OK;
    if (t_forbereder)
    {
        // An update is asked about once per column.
        if (std::find(t_forbereder->begin(), t_forbereder->end(), *skrivning)
            == t_forbereder->end())
            t_forbereder->push_back(std::move(*skrivning));
    }
    else
        FortaelFortalt(KoererSql(), *skrivning);
    return SQLITE_OK;
}

void FortaelForberedt(std::string_view sql, const std::vector<Fortalt>& fortalt)
{
    for (const Fortalt& f : fortalt)
        FortaelFortalt(sql, f);
}


// The layer's own table: the password hash. Hidden from the program's table lists.
constexpr const char* kMetaTable = "MSysMirvandtal";
constexpr const char* kPasswordKey = "password";

// File systems on which SQLite's shared-memory WAL index cannot be shared between
// computers: these get the rollback journal.
bool IsNetworkFileSystem(const std::string& path)
{
    struct statfs fs{};
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    if (dir.empty())
        dir = ".";
    if (statfs(dir.c_str(), &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type))
    {
    case 0x6969UL:        // NFS
    case 0x517BUL:        // SMB
    case 0xFF534D42UL:    // CIFS
    case 0xFE534D42UL:    // SMB2
    case 0x564CUL:        // NCP
    case 0x73757245UL:    // Coda
    case 0x5346414FUL:    // AFS
    case 0x01021997UL:    // 9P
    case 0x00C36400UL:    // Ceph
    case 0x65735546UL:    // FUSE (sshfs and the like)
    case 0x01161970UL:    // GFS2
    case 0x7461636FUL:    // OCFS2
    case 0x0BD00BD0UL:    // Lustre
        return true;
    default:
        return false;
    }
}

/// The one byte of the users file that every user locks, shared or exclusively.
struct flock UsersLock(short type)
{
    struct flock lock{};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    return lock;
}

void InitSodium()
{
    static const int ok = sodium_init();
    if (ok < 0)
        throw CDaoException(jet::kGeneral, "The password library could not start");
}

} // namespace

/// Prepared statements and translations, kept for reuse by their text.
class CStatementCache
{
public:
    sqlite3_stmt* Find(const std::string& sql)
    {
        auto it = m_statements.find(sql);
        return it == m_statements.end() ? nullptr : it->second.get();
    }
    sqlite3_stmt* Add(const std::string& sql, SqliteStatement stmt)
    {
        if (m_statements.size() >= kMaxStatements)
            Clear();
        return m_statements.emplace(sql, std::move(stmt)).first->second.get();
    }
    const std::string* FindTranslation(const std::string& jetSql)
    {
        auto it = m_translations.find(jetSql);
        return it == m_translations.end() ? nullptr : &it->second;
    }
    const std::string& AddTranslation(const std::string& jetSql, std::string sql)
    {
        if (m_translations.size() >= kMaxTranslations)
            m_translations.clear();
        return m_translations.emplace(jetSql, std::move(sql)).first->second;
    }
    struct Shape
    {
        bool single = false;
        std::string table;
        std::size_t insertAt = 0;
    };
    const Shape& FindShape(const std::string& sql)
    {
        auto it = m_shapes.find(sql);
        if (it != m_shapes.end())
            return it->second;
        if (m_shapes.size() >= kMaxTranslations)
            m_shapes.clear();
        Shape shape;
        shape.single = FindSingleTableSelect(sql, shape.table, shape.insertAt);
        return m_shapes.emplace(sql, std::move(shape)).first->second;
    }
    void Clear()
    {
        m_statements.clear();
        m_data.clear();
        m_fortalt.clear();
    }
    /// The writes the authorizer told when the statement was prepared.
    std::vector<Fortalt>& Fortalte(sqlite3_stmt* stmt) { return m_fortalt[stmt]; }
    const std::vector<Fortalt>* FindFortalte(sqlite3_stmt* stmt) const
    {
        auto it = m_fortalt.find(stmt);
        return it == m_fortalt.end() ? nullptr : &it->second;
    }
    std::shared_ptr<const void>& Data(sqlite3_stmt* stmt) { return m_data[stmt]; }
    /// The schema data for the schema of that version, emptied when the version changed.
    std::unordered_map<std::string, std::shared_ptr<const void>>& Schema(int version)
    {
        if (version != m_schemaVersion)
        {
            m_schema.clear();
            m_schemaVersion = version;
        }
        return m_schema;
    }
    void ForgetSchema() { m_schema.clear(); }

private:
    static constexpr std::size_t kMaxStatements = 200;
    static constexpr std::size_t kMaxTranslations = 500;
    std::unordered_map<std::string, SqliteStatement> m_statements;
    std::unordered_map<std::string, std::string> m_translations;
    std::unordered_map<std::string, Shape> m_shapes;
    std::unordered_map<sqlite3_stmt*, std::shared_ptr<const void>> m_data;
    std::unordered_map<sqlite3_stmt*, std::vector<Fortalt>> m_fortalt;
    int m_schemaVersion = -1;
    std::unordered_map<std::string, std::shared_ptr<const void>> m_schema;
};

namespace
{
// A dynaset reads its rows whole, and a table of 10,000 employees is some hundred MB of
// values over a run. glibc gives freed heap back to the system above a small threshold,
// so every open would fault the same pages in again, which costs more than reading the
// rows. Freed heap up to this size is kept for the next open.
void KeepFreedHeap()
{
    static const bool done = [] {
        mallopt(M_TRIM_THRESHOLD, 128 << 20);
        return true;
    }();
    (void)done;
}
} // namespace

CDaoDatabase::CDaoDatabase()
{
    KeepFreedHeap();
    // Two programs never draw the same name: 128 random bits.
    std::random_device kilde;
    static constexpr char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 8; ++i)
    {
        const unsigned v = kilde();
        for (int j = 0; j < 4; ++j)
            m_program += kHex[(v >> (4 * j)) & 0xF];
    }
}

CDaoDatabase::~CDaoDatabase()
{
    Close();
}

void CDaoDatabase::Create(const std::string& path)
{
    Close();
    std::error_code ec;
    if (std::filesystem::exists(path, ec))
        throw CDaoException(jet::kDatabaseExists, "Database already exists: " + path);
    // The file is made here, private to the user (payroll data), before SQLite opens
    // it: the engine gives its journal and log files the mode of the database file.
    const platform::file::CUniqueFd made(
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    OpenHandle(path, false, true);
}

void CDaoDatabase::Open(const std::string& path, bool exclusive, const std::string& password)
{
    OpenExisting(path, exclusive, password, {});
}

void CDaoDatabase::OpenHeld(const std::string& path, const std::string& password,
                            platform::file::CUniqueFd usersLock)
{
    OpenExisting(path, false, password, std::move(usersLock));
    ShareUsersLock();
}

void CDaoDatabase::OpenExisting(const std::string& path, bool exclusive,
                                const std::string& password, platform::file::CUniqueFd usersLock)
{
    Close();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        throw CDaoException(jet::kFileNotFound, "Could not find file " + path);
    m_usersFd = std::move(usersLock);
    OpenHandle(path, exclusive, false);
    try
    {
        CheckPassword(password);
    }
    catch (...)
    {
        Close();
        throw;
    }
}

void CDaoDatabase::LockUsers(const std::string& path, bool exclusive)
{
    if (m_usersFd.IsOpen())
        return;   // handed in by the caller (OpenHeld), held already
    // SQLite holds no lock while a copy of the program merely has the file open (in
    // rollback-journal mode), yet compaction renames the file and must know that no
    // one else has it. Every copy therefore holds a lock on a file beside it: shared
    // for ordinary use, exclusive for exclusive use. Open-file-description locks, so
    // that two connections in one process see each other too, and so that closing
    // this descriptor never touches SQLite's own locks.
    platform::file::CUniqueFd fd(
        ::open(UsersFile(path).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    if (!fd.IsOpen())
        return;   // a read-only folder: the database's own locks still guard it
    const struct flock lock = UsersLock(exclusive ? F_WRLCK : F_RDLCK);
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(m_busyTimeoutMs);
    for (;;)
    {
        if (fcntl(fd.Get(), F_OFD_SETLK, &lock) == 0)
        {
            m_usersFd = std::move(fd);
            return;
        }
        if (errno != EAGAIN && errno != EACCES)
            return;   // no such locks on this file system
        if (std::chrono::steady_clock::now() >= deadline)
        {
            throw CDaoException(jet::kOpenedExclusively,
                                exclusive ? "The file is in use by another user: " + path
                                          : "The file is opened exclusively by another user: " +
                                                path);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

void CDaoDatabase::ShareUsersLock()
{
    if (!m_usersFd.IsOpen())
        return;
    const struct flock lock = UsersLock(F_RDLCK);
    // A lock turned into another kind changes in one step: no other user gets in between.
    if (fcntl(m_usersFd.Get(), F_OFD_SETLK, &lock) == 0)
        return;
    m_usersFd.Reset();
    try
    {
        LockUsers(m_path, false);
    }
    catch (...)
    {
        Close();
        throw;
    }
}

void CDaoDatabase::OpenHandle(const std::string& path, bool exclusive, bool create)
{
    LockUsers(path, exclusive);
    sqlite3* raw = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX |
                      (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
    SqliteDb owned(raw);
    if (rc != SQLITE_OK)
    {
        const CDaoException error = MakeException(raw, rc, path);
        owned.reset();
        Close();
        throw error;
    }
    m_db = std::move(owned);
    sqlite3* db = raw;
    m_path = path;
    if (sqlite3_db_readonly(db, "main") == 1)
    {
        // SQLite falls back to reading only; the program always writes.
        Close();
        throw CDaoException(jet::kCannotOpen, "No permission to write the file " + path);
    }
    m_cache = std::make_unique<CStatementCache>();
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, m_busyTimeoutMs);
    // Every row a statement changes, whoever ran it on this connection, is told to the
    // observer of writes (platform/db/Aendring.h) with its table.
    sqlite3_update_hook(db, &FortaelRaekke, nullptr);
    // Every statement that writes is told by the engine's authorizer as it is prepared,
    // also one whose rows the update hook does not see.
    sqlite3_set_authorizer(db, &Godkend, nullptr);
    RegisterJetExtensions(db);
    try
    {
        if (exclusive)
            Run("PRAGMA locking_mode=EXCLUSIVE");
        // The first read tells a database from any other file, and an exclusive
        // holder from a free file.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
        {
            if (IsBusy(rc))
                throw CDaoException(jet::kOpenedExclusively,
                                    "The file is opened exclusively by another user: " + path);
            Throw(rc);
        }
        ChooseJournal(path);
        if (exclusive)
        {
            // Take the write lock now and keep it until the file is closed.
            rc = sqlite3_exec(db, "BEGIN EXCLUSIVE; COMMIT", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK)
            {
                sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
                throw CDaoException(jet::kOpenedExclusively,
                                    "The file is in use by another user: " + path);
            }
        }
        OpenLog();
    }
    catch (...)
    {
        Close();
        throw;
    }
}

void CDaoDatabase::OpenLog()
{
    // The looks of the program's screens outlive a reopen of the file (compaction, a new
    // password).
    if (!m_blikke)
        m_blikke = std::make_shared<CLevendeBlikke>();
    m_log = std::make_unique<CAendringslog>(m_db.get(), m_program, m_blikke,
                                            m_usersFd.IsOpen() ? UsersFile(m_path) : "");
    m_log->Opret();
    m_log->LaesNoegler();
}

void CDaoDatabase::ChooseJournal(const std::string& path)
{
    m_wal = !IsNetworkFileSystem(path);
    // Another copy may have the file open in the other mode: the switch then fails and
    // the file keeps the mode that copy chose, which is as safe.
    const char* sql = m_wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE";
    if (const SqliteStatement stmt = PrepareOwned(m_db.get(), sql);
        stmt && sqlite3_step(stmt.get()) == SQLITE_ROW)
    {
        const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
        m_wal = mode && std::string(mode) == "wal";
    }
    // With the write-ahead log, a commit needs no disk sync; the log is synced at each
    // checkpoint, so a power cut can lose the last commits but never corrupts the file.
    sqlite3_exec(m_db.get(), m_wal ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL",
                 nullptr, nullptr, nullptr);
}

void CDaoDatabase::CheckPassword(const std::string& password)
{
    if (!TableExists(kMetaTable))
        return;
    sqlite3_stmt* stmt = Prepare(std::string("SELECT value FROM ") + kMetaTable +
                                 " WHERE key = ?");
    Bind(stmt, {kPasswordKey});
    std::string hash;
    int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        hash = text ? text : "";
    }
    sqlite3_reset(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Throw(rc);
    if (hash.empty())
        return;
    InitSodium();
    if (crypto_pwhash_str_verify(hash.c_str(), password.c_str(), password.size()) != 0)
        throw CDaoException(jet::kWrongPassword, "Not a valid password");
}

void CDaoDatabase::SetPassword(const std::string& oldPassword, const std::string& newPassword)
{
    assert(IsOpen());
    CheckPassword(oldPassword);
    std::string value;
    if (!newPassword.empty())
    {
        InitSodium();
        char hash[crypto_pwhash_STRBYTES];
        if (crypto_pwhash_str(hash, newPassword.c_str(), newPassword.size(),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE,
                              crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
            throw std::bad_alloc();
        value = hash;
    }
    CTransaction transaction(*this);
    Run(std::string("CREATE TABLE IF NOT EXISTS ") + kMetaTable +
        " (key TEXT PRIMARY KEY, value TEXT)");
    if (value.empty())
        Run(std::string("DELETE FROM ") + kMetaTable + " WHERE key = ?", {kPasswordKey});
    else
        Run(std::string("INSERT OR REPLACE INTO ") + kMetaTable + " (key, value) VALUES (?, ?)",
            {kPasswordKey, value});
    transaction.Commit();
}

void CDaoDatabase::Close()
{
    m_afterCommit.clear();
    if (m_log)
        m_log->Afmeld();
    m_log.reset();
    m_cache.reset();
    m_db.reset();
    m_usersFd.Reset();
    m_path.clear();
}

void CDaoDatabase::SetBusyTimeout(int milliseconds)
{
    m_busyTimeoutMs = milliseconds;
    if (m_db)
        sqlite3_busy_timeout(m_db.get(), milliseconds);
}

sqlite3_stmt* CDaoDatabase::Prepare(const std::string& sqliteSql)
{
    if (!m_db)
        throw CDaoException(jet::kGeneral, "The database is not open");
    // A statement is prepared once and kept: what the authorizer told of it then is told at
    // each use, with the changes running at that use.
    if (sqlite3_stmt* stmt = m_cache->Find(sqliteSql))
    {
        if (HarSkriveIagttager())
            if (const std::vector<Fortalt>* fortalt = m_cache->FindFortalte(stmt))
                FortaelForberedt(sqliteSql, *fortalt);
        return stmt;
    }
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    std::vector<Fortalt> fortalt;
    std::vector<Fortalt>* const forrige = std::exchange(t_forbereder, &fortalt);
    const int rc = sqlite3_prepare_v3(m_db.get(), sqliteSql.c_str(),
                                      static_cast<int>(sqliteSql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &raw, &tail);
    t_forbereder = forrige;
    SqliteStatement stmt(raw);
    if (rc != SQLITE_OK)
        Throw(rc);
    if (!stmt)
        throw CDaoException(jet::kSyntaxError, "Empty statement");
    for (; tail && *tail; ++tail)
    {
        if (*tail != ' ' && *tail != ';' && *tail != '\n' && *tail != '\r' && *tail != '\t')
            throw CDaoException(jet::kSyntaxError,
                                "Characters found after end of SQL statement: " + sqliteSql);
    }
    sqlite3_stmt* kept = m_cache->Add(sqliteSql, std::move(stmt));
    if (!fortalt.empty())
    {
        if (HarSkriveIagttager())
            FortaelForberedt(sqliteSql, fortalt);
        m_cache->Fortalte(kept) = std::move(fortalt);
    }
    return kept;
}

std::shared_ptr<const void>& CDaoDatabase::StatementData(sqlite3_stmt* stmt)
{
    if (!m_cache)
        throw CDaoException(jet::kGeneral, "The database is not open");
    return m_cache->Data(stmt);
}

const std::string& CDaoDatabase::Translate(const std::string& jetSql)
{
    if (!m_cache)
        throw CDaoException(jet::kGeneral, "The database is not open");
    if (const std::string* found = m_cache->FindTranslation(jetSql))
        return *found;
    return m_cache->AddTranslation(jetSql, TranslateJetSql(jetSql));
}

bool CDaoDatabase::SingleTableSelect(const std::string& sqliteSql, std::string& table,
                                     std::size_t& insertAt)
{
    if (!m_cache)
        return FindSingleTableSelect(sqliteSql, table, insertAt);
    const CStatementCache::Shape& shape = m_cache->FindShape(sqliteSql);
    table = shape.table;
    insertAt = shape.insertAt;
    return shape.single;
}

void CDaoDatabase::Throw(int sqliteCode, bool reading) const
{
    if (const WriteBlock block = ClassifyWriteBlock(m_db.get(), sqliteCode);
        !reading && block != WriteBlock::None)
        m_writeBlock = block;
    m_lastFailureCode = sqliteCode;
    CDaoException e = MakeException(m_db.get(), sqliteCode, m_path);
    m_lastFailureMessage = e.what();
    if (e.GetJetError() == jet::kDuplicateKey)
    {
        ++m_duplicateKeyCount;
        m_lastDuplicateIndex = RefusingIndex(m_db.get(), m_lastFailureMessage);
    }
    else if (e.GetJetError() != jet::kNoSuchTable)
    {
        ++m_failureCount;
        if (reading)
            ++m_readFailureCount;
    }
    throw e;
}

void CDaoDatabase::Bind(sqlite3_stmt* stmt, const Params& params) const
{
    const int count = sqlite3_bind_parameter_count(stmt);
    if (count != static_cast<int>(params.size()))
        throw CDaoException(jet::kTooFewParameters,
                            "Expected " + std::to_string(count) + " values, got " +
                                std::to_string(params.size()));
    for (int k = 0; k < count; ++k)
    {
        const CVariant& v = params[static_cast<std::size_t>(k)];
        int rc = SQLITE_OK;
        switch (v.GetType())
        {
        case VarType::Null:
            rc = sqlite3_bind_null(stmt, k + 1);
            break;
        case VarType::Bool:
        case VarType::Long:
            rc = sqlite3_bind_int64(stmt, k + 1, v.AsLong());
            break;
        case VarType::Double:
        case VarType::Date:
            rc = sqlite3_bind_double(stmt, k + 1, v.AsDouble());
            break;
        case VarType::Text:
        {
            const std::string text = v.AsText();
            rc = sqlite3_bind_text(stmt, k + 1, text.data(), static_cast<int>(text.size()),
                                   SQLITE_TRANSIENT);
            break;
        }
        }
        if (rc != SQLITE_OK)
            Throw(rc);
    }
}

void CDaoDatabase::Run(const std::string& sqliteSql, const Params& params)
{
    const long long skemaFortalt = t_skemaFortalt;
    sqlite3_stmt* stmt = Prepare(sqliteSql);
    // What the engine says of the statement decides whether it writes, not its spelling.
    if (m_log && !sqlite3_stmt_readonly(stmt) && !Transaktionsstyring(sqliteSql)
        && !UdenTransaktion(sqliteSql) && sqlite3_get_autocommit(m_db.get()))
    {
        // A write outside a transaction gets one of its own, so that its entries in the
        // record of changes are committed with it. The gate is asked before the lock is
        // taken: it may wait for the user.
        if (!PassWriteGate())
            throw CDaoException(jet::kCorrupt, "Writing is held back: the file may be damaged");
        CTransaction transaktion(*this);
        transaktion.m_skemaFortalt = skemaFortalt;
        stmt = m_cache->Find(sqliteSql);
        RunPrepared(sqliteSql, stmt ? stmt : Prepare(sqliteSql), params, false);
        transaktion.Commit();
        return;
    }
    RunPrepared(sqliteSql, stmt, params, true);
}

void CDaoDatabase::KendSkrevneTabeller(sqlite3_stmt* stmt, bool efter)
{
    const std::vector<Fortalt>* fortalt = m_cache->FindFortalte(stmt);
    if (!fortalt)
        return;
    for (const Fortalt& f : *fortalt)
    {
        if (f.fil == "temp")
            continue;
        const bool raekker = f.art == "insert" || f.art == "update" || f.art == "delete";
        if (!efter && raekker)
            m_log->KendTabel(f.tabel);
        else if (efter && (f.art == "create table" || f.art == "alter table" || f.art == "drop table"))
        {
            // The table's columns are read again: its keys may have moved.
            m_log->GlemTabel(f.tabel);
            m_log->KendTabel(f.tabel);
        }
    }
}

void CDaoDatabase::RunPrepared(const std::string& sqliteSql, sqlite3_stmt* stmt,
                               const Params& params, bool askGate)
{
    const bool skriver = !sqlite3_stmt_readonly(stmt) && !Transaktionsstyring(sqliteSql);
    if (skriver && HarSkriveIagttager())
        FortaelSkrivning(sqliteSql, {});
    CKoererSql koerer(sqliteSql);
    // Every write of the layer passes here (the recordsets' too); transaction control
    // counts as reading.
    if (askGate && m_writeGate && !sqlite3_stmt_readonly(stmt))
    {
        // A copy: the gate may take itself away.
        const std::function<bool()> gate = m_writeGate;
        if (!gate())
            throw CDaoException(jet::kCorrupt, "Writing is held back: the file may be damaged");
        // The gate may have asked the user, and what ran meanwhile used the cache.
        stmt = Prepare(sqliteSql);
    }
    CStatementReset reset(stmt);
    Bind(stmt, params);
    if (skriver && m_log)
        KendSkrevneTabeller(stmt, false);
    const std::size_t logMaerke = m_log ? m_log->Maerke() : 0;
    int rc;
    while ((rc = Step(stmt)) == SQLITE_ROW)
    {
    }
    if (rc != SQLITE_DONE)
    {
        // The engine undid the failed statement's rows.
        if (m_log)
            m_log->TilbageTil(logMaerke);
        Throw(rc);
    }
    if (skriver)
        m_changes = sqlite3_changes(m_db.get());
    if (skriver && m_log)
        KendSkrevneTabeller(stmt, true);
}

long CDaoDatabase::Execute(const std::string& jetSql, const Params& params)
{
    const std::string& sql = Translate(jetSql);
    Run(sql, params);
    // Counted when the statement ran: the record of changes is written after it when the
    // statement had a transaction of its own.
    return m_changes;
}

bool CDaoDatabase::QuickCheck()
{
    return QuickCheckHandle(m_db.get());
}

void CDaoDatabase::SetWriteGate(std::function<bool()> gate)
{
    m_writeGate = std::move(gate);
}

bool CDaoDatabase::PassWriteGate()
{
    // A copy: the gate may take itself away.
    const std::function<bool()> gate = m_writeGate;
    return !gate || gate();
}

std::shared_ptr<const void>& CDaoDatabase::SchemaData(const std::string& key)
{
    // The engine counts every change of the schema in the file's header, also those of
    // other connections; reading it costs far less than reading a table's definition.
    sqlite3_stmt* stmt = Prepare("PRAGMA schema_version");
    CStatementReset reset(stmt);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW)
        Throw(rc);
    return m_cache->Schema(sqlite3_column_int(stmt, 0))[key];
}

int CDaoDatabase::SkemaVersion()
{
    sqlite3_stmt* stmt = Prepare("PRAGMA schema_version");
    CStatementReset reset(stmt);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW)
        Throw(rc);
    return sqlite3_column_int(stmt, 0);
}

void CDaoDatabase::ForgetSchemaData()
{
    if (m_cache)
        m_cache->ForgetSchema();
}

std::string CDaoDatabase::FindTable(const std::string& name)
{
    sqlite3_stmt* stmt = Prepare(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE");
    CStatementReset reset(stmt);
    Bind(stmt, {name});
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    if (rc != SQLITE_DONE)
        Throw(rc);
    return {};
}

bool CDaoDatabase::TableExists(const std::string& name)
{
    return !name.empty() && FindTable(name) == name;
}

std::vector<std::string> CDaoDatabase::GetTableNames()
{
    std::vector<std::string> names;
    sqlite3_stmt* stmt = Prepare(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
        "AND name NOT LIKE 'MSys%' ORDER BY name");
    CStatementReset reset(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    if (rc != SQLITE_DONE)
        Throw(rc);
    return names;
}

void CDaoDatabase::AfterCommit(std::function<void()> action)
{
    if (!m_db || sqlite3_get_autocommit(m_db.get()))
        action();
    else
        m_afterCommit.push_back(std::move(action));
}

void CDaoDatabase::Committed()
{
    const std::vector<std::function<void()>> actions = std::move(m_afterCommit);
    m_afterCommit.clear();
    for (const auto& action : actions)
        action();
}

void CDaoDatabase::RolledBack(std::size_t kept)
{
    if (kept < m_afterCommit.size())
        m_afterCommit.erase(m_afterCommit.begin() + static_cast<std::ptrdiff_t>(kept),
                            m_afterCommit.end());
}

CTransaction::CTransaction(CDaoDatabase& db)
    : m_db(db), m_afterCommitMark(db.m_afterCommit.size())
{
    if (sqlite3_get_autocommit(db.Handle()))
    {
        // Take the write lock at once, so that two copies never both wait for the
        // other to give up its read lock.
        db.Run("BEGIN IMMEDIATE");
        if (HarSkriveIagttager())
        {
            m_skema = db.SkemaVersion();
            m_skemaFortalt = t_skemaFortalt;
        }
        if (db.m_log)
        {
            try
            {
                db.m_log->Begyndt(db);
            }
            catch (...)
            {
                db.Run("ROLLBACK");
                throw;
            }
        }
    }
    else
    {
        // Nested transactions end in reverse order (they are scope guards), and RELEASE
        // and ROLLBACK TO act on the newest savepoint of a name, so one name serves every
        // level. A new name per transaction would be a new statement for the statement
        // cache each time and push the statements in use out of it.
        m_savepoint = "sp";
        db.Run("SAVEPOINT " + m_savepoint);
        if (db.m_log)
            db.m_log->Savepoint();
    }
}

CTransaction::~CTransaction()
{
    if (m_done)
        return;
    // What was to follow the commit of this transaction's changes goes with them.
    m_db.RolledBack(m_afterCommitMark);
    if (!m_db.IsOpen())
        return;
    m_db.ForgetSchemaData();
    try
    {
        if (m_savepoint.empty())
        {
            m_db.Run("ROLLBACK");
            if (m_db.m_log)
                m_db.m_log->RulletTilbage();
        }
        else
        {
            m_db.Run("ROLLBACK TO " + m_savepoint);
            m_db.Run("RELEASE " + m_savepoint);
            if (m_db.m_log)
                m_db.m_log->SavepointRulletTilbage();
        }
    }
    catch (...)
    {
        assert(false && "rollback failed");
    }
}

void CTransaction::Commit()
{
    assert(!m_done);
    // Every row is checked against its look and recorded, in the same commit.
    if (m_savepoint.empty() && m_db.m_log)
    {
        try
        {
            m_db.m_log->Skriv(m_db);
        }
        catch (const CAndenArbejdsstation& afvist)
        {
            ++m_db.m_refusals;
            m_db.m_lastRefusal = afvist.Aendringer();
            throw;
        }
    }
    // A change of the schema is told by the engine's count of them, also one made past the
    // authorizer.
    if (m_skema >= 0 && HarSkriveIagttager() && m_db.SkemaVersion() != m_skema
        && t_skemaFortalt == m_skemaFortalt)
        FortaelSkrivning("COMMIT", "sqlite_schema", "schema");
    m_db.Run(m_savepoint.empty() ? std::string("COMMIT") : "RELEASE " + m_savepoint);
    m_done = true;
    // A nested transaction's actions wait for the outermost commit.
    if (!m_savepoint.empty())
    {
        if (m_db.m_log)
            m_db.m_log->SavepointSlippet();
        return;
    }
    m_db.Committed();
}

CReadTransaction::CReadTransaction(CDaoDatabase& db) : m_db(db)
{
    Resume();
}

CReadTransaction::~CReadTransaction()
{
    // A run that must hear of a failed commit ends with Pause() itself.
    try
    {
        Pause();
    }
    catch (const CDaoException&)
    {
        // A destructor must not throw; see the comment above.
    }
}

void CReadTransaction::Resume()
{
    if (m_running || !m_db.IsOpen() || !sqlite3_get_autocommit(m_db.Handle()))
        return;
    // A look is held before the snapshot begins: no other program removes what a look read
    // in it needs.
    if (m_db.m_log)
        m_db.m_log->LaesningBegynder();
    m_running = sqlite3_exec(m_db.Handle(), "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!m_running && m_db.m_log)
        m_db.m_log->LaesningSlutter();
}

void CReadTransaction::Pause()
{
    if (!m_running)
        return;
    m_running = false;
    // Given up when the read ends, however it ends.
    struct CSlip
    {
        CAendringslog* log;
        ~CSlip()
        {
            if (log)
                log->LaesningSlutter();
        }
    } slip{m_db.m_log.get()};
    if (!m_db.IsOpen() || sqlite3_get_autocommit(m_db.Handle()))
        return;
    int rc = SQLITE_OK;
    if (m_db.m_log && m_db.m_log->HarLoebende())
    {
        // A write given to the read: its entries go into the record with it.
        try
        {
            m_db.m_log->Skriv(m_db);
        }
        catch (const CDaoException&)
        {
            m_db.m_log->RulletTilbage();
            m_db.RolledBack(0);
            sqlite3_exec(m_db.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
    rc = sqlite3_exec(m_db.Handle(), "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
    {
        m_db.Committed();
        return;
    }
    m_db.RolledBack(0);
    if (m_db.m_log)
        m_db.m_log->RulletTilbage();
    // The lock is given back all the same, but a failed commit is never passed over as if
    // it had worked: whatever the run wrote is gone, and the caller hears of it.
    try
    {
        m_db.Throw(rc);
    }
    catch (const CDaoException&)
    {
        sqlite3_exec(m_db.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace platform::db
