// The engine declares its hook before a row changes only when asked to; the library the
// program links is built with it.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1

#include "platform/db/Aendringslog.h"

#include "platform/db/Aendring.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/SqliteErrors.h"
#include "platform/db/Skemavagt.h"
#include "platform/db/SqliteHandle.h"
#include "platform/db/StepFailure.h"
#include "platform/Text.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <tuple>
#include <utility>

namespace platform::db
{
namespace
{
/// The keys of an entry whose table's columns were not known: it counts for every employee
/// and company. A table without a key, and a row whose key is empty, leave it out (NULL).
constexpr const char* kUkendt = "*";

const std::string kStandTabel = std::string(kAendringslog) + "Stand";
const std::string kProgramTabel = std::string(kAendringslog) + "Programmer";
/// The count of changes: the newest entry's position, or the count kept in its own row where
/// entries were removed (it is moved up before any removal, so it never goes back).
const std::string kTaelling = "SELECT max(coalesce((SELECT pos FROM " + kStandTabel
                              + " WHERE id = 1), 0), coalesce((SELECT max(pos) FROM "
                              + std::string(kAendringslog) + "), 0))";

/// Each running program's place in the users file: a lock on its bytes says it runs, and
/// its first eight bytes hold its oldest look. The users file's first byte is the lock of
/// the file as a whole (CDaoDatabase::UsersFile).
constexpr off_t kPladsStart = 4096;
constexpr off_t kPladsBredde = 16;
constexpr long long kPladser = 1024;

struct flock PladsLaas(short type, off_t start, off_t laengde)
{
    struct flock laas{};
    laas.l_type = type;
    laas.l_whence = SEEK_SET;
    laas.l_start = start;
    laas.l_len = laengde;
    return laas;
}

bool ErSe(std::string_view navn)
{
    return text::EqualsNoCase(navn, "se_nr") || text::EqualsNoCase(navn, "senr");
}

bool ErCpr(std::string_view navn)
{
    return text::EqualsNoCase(navn, "cpr_nr") || text::EqualsNoCase(navn, "cprnr")
           || text::EqualsNoCase(navn, "cpr");
}

/// The engine's own tables and the layer's are no rows of the program.
bool Foelges(std::string_view tabel)
{
    const auto begynder = [tabel](std::string_view med) {
        return tabel.size() >= med.size() && text::EqualsNoCase(tabel.substr(0, med.size()), med);
    };
    return !tabel.empty() && !begynder("sqlite_") && !begynder("MSys");
}

/// Appends a key column's value as text: nothing for none or NULL, kUkendt when the engine
/// could not give it.
void TilfoejFelt(std::string& ud, sqlite3* db, int (*hent)(sqlite3*, int, sqlite3_value**), int i)
{
    if (i < 0)
        return;
    sqlite3_value* v = nullptr;
    if (hent(db, i, &v) != SQLITE_OK)
    {
        ud += kUkendt;
        return;
    }
    if (v == nullptr || sqlite3_value_type(v) == SQLITE_NULL)
        return;
    if (const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v)))
        ud.append(t, static_cast<std::size_t>(sqlite3_value_bytes(v)));
}

std::string Tekst(sqlite3_stmt* stmt, int i)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
    return t ? t : "";
}

/// Runs one of the layer's own statements past Run: the record is no write of a change.
void Koer(CDaoDatabase& db, const std::string& sql, const Params& params)
{
    sqlite3_stmt* stmt = db.Prepare(sql);
    CStatementReset nulstil(stmt);
    db.Bind(stmt, params);
    const int rc = Step(stmt);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW)
        db.Throw(rc);
}

/// The first column of a statement's first row as a number; ingen when it gives no row or
/// NULL.
long long Tal(CDaoDatabase& db, const std::string& sql, const Params& params, long long ingen)
{
    sqlite3_stmt* stmt = db.Prepare(sql);
    CStatementReset nulstil(stmt);
    db.Bind(stmt, params);
    const int rc = Step(stmt);
    if (rc == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
        return sqlite3_column_int64(stmt, 0);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        db.Throw(rc, true);
    return ingen;
}

/// A column of an entry that stands for the row as a whole (added or deleted).
constexpr int kHel = -1;

/// Whether two of the engine's values are the same: the same type and the same bytes.
bool Ens(sqlite3_value* a, sqlite3_value* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    const int type = sqlite3_value_type(a);
    if (type != sqlite3_value_type(b))
        return false;
    switch (type)
    {
    case SQLITE_NULL:
        return true;
    case SQLITE_INTEGER:
        return sqlite3_value_int64(a) == sqlite3_value_int64(b);
    case SQLITE_FLOAT:
    {
        const double x = sqlite3_value_double(a);
        const double y = sqlite3_value_double(b);
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    case SQLITE_TEXT:
    {
        const auto* x = sqlite3_value_text(a);
        const int nx = sqlite3_value_bytes(a);
        const auto* y = sqlite3_value_text(b);
        return nx == sqlite3_value_bytes(b) && (nx == 0 || std::memcmp(x, y, nx) == 0);
    }
    default:
    {
        const void* x = sqlite3_value_blob(a);
        const int nx = sqlite3_value_bytes(a);
        const void* y = sqlite3_value_blob(b);
        return nx == sqlite3_value_bytes(b) && (nx == 0 || std::memcmp(x, y, nx) == 0);
    }
    }
}

/// This computer's name, which a program without a place in the users file is known by.
const std::string& Vaert()
{
    static const std::string navn = [] {
        char buf[HOST_NAME_MAX + 1] = {};
        if (gethostname(buf, sizeof buf - 1) != 0)
            return std::string();
        return std::string(buf);
    }();
    return navn;
}

/// When a process started (in the system's clock ticks since boot, field 22 of
/// /proc/<pid>/stat), which tells a process from a later one given the same id; -1 when no
/// such process runs.
long long StartTid(long long pid)
{
    std::ifstream fil("/proc/" + std::to_string(pid) + "/stat");
    std::string linje;
    if (!fil || !std::getline(fil, linje))
        return -1;
    // The command's name in parentheses may hold anything: the fields count from after it.
    const std::size_t slut = linje.rfind(')');
    if (slut == std::string::npos)
        return -1;
    std::istringstream resten(linje.substr(slut + 1));
    std::string felt;
    for (int nr = 3; resten >> felt; ++nr)
        if (nr == 22)
        {
            long long tid = -1;
            std::from_chars(felt.data(), felt.data() + felt.size(), tid);
            return tid;
        }
    return -1;
}

std::string Beskrivelse(const std::vector<AndenAendring>& aendringer)
{
    std::string tekst = "Rows written by another workstation after the look:";
    for (const AndenAendring& a : aendringer)
        tekst += " " + a.tabel + (a.cpr.empty() ? "" : " " + a.cpr) + (a.se.empty() ? "" : " " + a.se);
    return tekst;
}
} // namespace

// ---- Stand and the looks kept ----

Stand::Stand(long long p, std::shared_ptr<CLevendeBlikke> blikke)
    : pos(p), m_blikke(std::move(blikke))
{
    if (m_blikke)
        m_blikke->Tilfoej(pos);
}

Stand::Stand(const Stand& a) : pos(a.pos), m_blikke(a.m_blikke)
{
    if (m_blikke)
        m_blikke->Tilfoej(pos);
}

Stand::Stand(Stand&& a) noexcept : pos(a.pos), m_blikke(std::move(a.m_blikke)) {}

Stand& Stand::operator=(const Stand& a)
{
    if (this != &a)
    {
        Stand kopi(a);
        *this = std::move(kopi);
    }
    return *this;
}

Stand& Stand::operator=(Stand&& a) noexcept
{
    if (this != &a)
    {
        Slip();
        pos = a.pos;
        m_blikke = std::move(a.m_blikke);
    }
    return *this;
}

Stand::~Stand()
{
    Slip();
}

void Stand::Slip() noexcept
{
    if (m_blikke)
        m_blikke->Fjern(pos);
    m_blikke.reset();
}

void CLevendeBlikke::SaetOffentliggoer(Offentliggoer offentliggoer)
{
    std::unique_lock laas(m_mutex);
    m_offentliggoer = std::move(offentliggoer);
    m_offentlig = -2;
    Offentliggoer_(laas);
}

void CLevendeBlikke::Tilfoej(long long pos)
{
    std::unique_lock laas(m_mutex);
    m_levende.insert(pos);
    Offentliggoer_(laas);
}

void CLevendeBlikke::Fjern(long long pos) noexcept
{
    std::unique_lock laas(m_mutex);
    if (const auto i = m_levende.find(pos); i != m_levende.end())
        m_levende.erase(i);
    Offentliggoer_(laas);
}

long long CLevendeBlikke::Aeldste() const
{
    std::lock_guard laas(m_mutex);
    return m_levende.empty() ? Stand::kVedSkrivning : *m_levende.begin();
}

long long CLevendeBlikke::SidstSet() const
{
    std::lock_guard laas(m_mutex);
    return m_sidstSet;
}

void CLevendeBlikke::Set(long long pos)
{
    std::lock_guard laas(m_mutex);
    m_sidstSet = std::max(m_sidstSet, pos);
}

void CLevendeBlikke::Offentliggoer_(std::unique_lock<std::mutex>&)
{
    // A look of -1 (before everything) is no position of the count: it holds nothing back.
    const auto foerste = m_levende.lower_bound(0);
    const long long aeldste = foerste == m_levende.end() ? Stand::kVedSkrivning : *foerste;
    if (aeldste == m_offentlig || !m_offentliggoer)
        return;
    m_offentlig = aeldste;
    m_offentliggoer(aeldste);
}

// ---- The refusal ----

CAndenArbejdsstation::CAndenArbejdsstation(std::vector<AndenAendring> aendringer)
    : CDaoException(jet::kAndenArbejdsstation, Beskrivelse(aendringer)),
      m_aendringer(std::move(aendringer))
{
}

// ---- The record of one connection ----

CAendringslog::CAendringslog(sqlite3* db, std::string program,
                             std::shared_ptr<CLevendeBlikke> blikke, const std::string& usersFile)
    : m_db(db), m_program(std::move(program)), m_blikke(std::move(blikke))
{
    if (!usersFile.empty())
        m_pladsFd.Reset(::open(usersFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
    sqlite3_preupdate_hook(m_db, &CAendringslog::FoerSkrivning, this);
    sqlite3_commit_hook(m_db, &CAendringslog::VedCommit, this);
    sqlite3_rollback_hook(m_db, &CAendringslog::VedRollback, this);
}

CAendringslog::~CAendringslog()
{
    sqlite3_preupdate_hook(m_db, nullptr, nullptr);
    sqlite3_commit_hook(m_db, nullptr, nullptr);
    sqlite3_rollback_hook(m_db, nullptr, nullptr);
    m_blikke->SaetOffentliggoer({});
}

void CAendringslog::Opret()
{
    // Read first: a file that has the tables needs no write lock to be opened.
    // The record's present form: entries that know their columns, programs that know their
    // process.
    const auto harKolonne = [this](const std::string& tabel, const char* kolonne) {
        const SqliteStatement stmt = PrepareOwned(
            m_db, ("SELECT 1 FROM pragma_table_info('" + tabel + "') WHERE name = '" + kolonne
                   + "'")
                      .c_str());
        return stmt && sqlite3_step(stmt.get()) == SQLITE_ROW;
    };
    const bool findes = harKolonne(kStandTabel, "pos") && harKolonne(kAendringslog, "raekker")
                        && harKolonne(kProgramTabel, "start");
    TagPlads();
    if (findes)
    {
        // The count as it stands at the open is the first this program saw of it.
        const SqliteStatement stmt =
            PrepareOwned(m_db, kTaelling.c_str());
        if (stmt && sqlite3_step(stmt.get()) == SQLITE_ROW)
            m_blikke->Set(sqlite3_column_int64(stmt.get(), 0));
    }
    if (findes && m_plads >= 0)
        return;
    // One entry per writing transaction, at the position of the count it moved to, holding
    // each row it wrote with the columns it changed; every program reads the others' entries
    // once, in order. The positions of the count keep growing (the count is its own row,
    // never lowered), so that a look taken before entries were removed still finds every
    // later write. An older form of the record is replaced.
    const std::string log = kAendringslog;
    std::string sql = "BEGIN IMMEDIATE;";
    if (!findes)
        sql += "DROP TABLE IF EXISTS " + log + ";"
               "DROP TABLE IF EXISTS " + kProgramTabel + ";"
               "CREATE TABLE " + log + " (pos INTEGER PRIMARY KEY, program TEXT NOT NULL, "
               "raekker BLOB NOT NULL);"
               "CREATE TABLE IF NOT EXISTS " + kStandTabel
               + " (id INTEGER PRIMARY KEY, pos INTEGER NOT NULL);"
                 "INSERT OR IGNORE INTO " + kStandTabel + " VALUES (1, 0);"
                 "CREATE TABLE " + kProgramTabel
               + " (program TEXT PRIMARY KEY, blik INTEGER, vaert TEXT, pid INTEGER, "
                 "start INTEGER);";
    // A program without a place in the users file is known by its entry in the file, with
    // what proves it gone once its process ends.
    if (m_plads < 0)
    {
        std::string vaert;
        for (const char c : Vaert())
            vaert += c == '\'' ? std::string("''") : std::string(1, c);
        const long long pid = ::getpid();
        sql += "INSERT OR REPLACE INTO " + kProgramTabel + " (program, blik, vaert, pid, start) "
               "VALUES ('" + m_program + "', (" + kTaelling + "), '"
               + vaert + "', " + std::to_string(pid) + ", " + std::to_string(StartTid(pid)) + ");";
    }
    int rc = sqlite3_exec(m_db, (sql + "COMMIT").c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
    {
        const int fejl = sqlite3_extended_errcode(m_db);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw CDaoException(fejl == SQLITE_BUSY ? jet::kLocked : jet::kGeneral,
                            std::string("The record of changes could not be made: ")
                                + sqlite3_errstr(fejl));
    }
    m_registreret = m_plads < 0;
}

void CAendringslog::TagPlads()
{
    if (m_plads >= 0 || !m_pladsFd.IsOpen())
        return;
    for (long long i = 0; i < kPladser; ++i)
    {
        const struct flock laas = PladsLaas(F_WRLCK, kPladsStart + i * kPladsBredde, kPladsBredde);
        if (fcntl(m_pladsFd.Get(), F_OFD_SETLK, &laas) == 0)
        {
            m_plads = i;
            m_blikke->SaetOffentliggoer([this](long long pos) { Offentliggoer(pos); });
            return;
        }
        if (errno != EAGAIN && errno != EACCES)
            break;   // no such locks on this file system
    }
    m_pladsFd.Reset();
}

void CAendringslog::Offentliggoer(long long pos)
{
    unsigned char bytes[8];
    std::memcpy(bytes, &pos, sizeof bytes);
    [[maybe_unused]] const ssize_t skrevet =
        ::pwrite(m_pladsFd.Get(), bytes, sizeof bytes, kPladsStart + m_plads * kPladsBredde);
}

void CAendringslog::Afmeld() noexcept
{
    if (m_registreret)
    {
        const SqliteStatement stmt =
            PrepareOwned(m_db, ("DELETE FROM " + kProgramTabel + " WHERE program = ?").c_str());
        if (stmt)
        {
            sqlite3_bind_text(stmt.get(), 1, m_program.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(stmt.get());
        }
        m_registreret = false;
    }
    m_blikke->SaetOffentliggoer({});
    m_pladsFd.Reset();
    m_plads = -1;
}

bool CAendringslog::AndreKoerer()
{
    if (!m_pladsFd.IsOpen())
        return true;
    struct flock laas = PladsLaas(F_WRLCK, kPladsStart, kPladser * kPladsBredde);
    if (fcntl(m_pladsFd.Get(), F_OFD_GETLK, &laas) != 0)
        return true;
    // The place this program holds never conflicts with itself.
    return laas.l_type != F_UNLCK;
}

bool CAendringslog::AndresPladser(long long& aeldste)
{
    aeldste = Stand::kVedSkrivning;
    if (!m_pladsFd.IsOpen())
        return true;
    // Each lock another program holds on the places, one after the other (this program's
    // own never conflicts), with the look it published in its place.
    bool andre = false;
    off_t fra = kPladsStart;
    const off_t slut = kPladsStart + kPladser * kPladsBredde;
    while (fra < slut)
    {
        struct flock laas = PladsLaas(F_WRLCK, fra, slut - fra);
        if (fcntl(m_pladsFd.Get(), F_OFD_GETLK, &laas) != 0)
        {
            aeldste = -1;
            return true;
        }
        if (laas.l_type == F_UNLCK)
            break;
        andre = true;
        long long pos = 0;
        const off_t plads = laas.l_start - (laas.l_start - kPladsStart) % kPladsBredde;
        if (::pread(m_pladsFd.Get(), &pos, sizeof pos, plads) != static_cast<ssize_t>(sizeof pos))
            pos = 0;
        aeldste = std::min(aeldste, pos);
        fra = laas.l_len > 0 ? std::max(laas.l_start + laas.l_len, fra + 1) : slut;
    }
    return andre;
}

long long CAendringslog::AeldsteBlik(CDaoDatabase& db)
{
    if (!m_pladserLaest)
        AndresPladser(m_pladsernesBlik);
    if (!m_udenPladsLaest)
        AndreUdenPlads(db);
    return std::min({m_blikke->Aeldste(), m_pladsernesBlik, m_udenPladsBlik});
}

void CAendringslog::LaesNoegler()
{
    m_noegler.clear();
    m_tabelnavne.clear();
    std::vector<std::string> tabeller;
    {
        const SqliteStatement stmt =
            PrepareOwned(m_db, "SELECT name FROM sqlite_master WHERE type = 'table'");
        while (stmt && sqlite3_step(stmt.get()) == SQLITE_ROW)
            if (const auto* navn = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0)))
                tabeller.emplace_back(navn);
    }
    for (const std::string& tabel : tabeller)
        KendTabel(tabel);
}

int CAendringslog::Indeks(std::string_view tabel)
{
    if (const auto n = m_noegler.find(tabel); n != m_noegler.end() && n->second.indeks >= 0)
        return n->second.indeks;
    KendTabel(tabel);
    auto n = m_noegler.find(tabel);
    if (n == m_noegler.end())
        n = m_noegler.emplace(std::string(tabel), Noegler{}).first;
    n->second.indeks = static_cast<int>(m_tabelnavne.size());
    m_tabelnavne.emplace_back(tabel);
    return n->second.indeks;
}

void CAendringslog::KendTabel(std::string_view tabel)
{
    if (const auto n = m_noegler.find(tabel); (n != m_noegler.end() && n->second.antal > 0)
                                              || !Foelges(tabel))
        return;
    const SqliteStatement stmt = PrepareOwned(m_db, "SELECT name FROM pragma_table_info(?)");
    if (stmt)
        sqlite3_bind_text(stmt.get(), 1, tabel.data(), static_cast<int>(tabel.size()),
                          SQLITE_TRANSIENT);
    Noegler n;
    while (stmt && sqlite3_step(stmt.get()) == SQLITE_ROW)
    {
        const auto* navn = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
        if (navn && ErSe(navn) && n.se < 0)
            n.se = n.antal;
        else if (navn && ErCpr(navn) && n.cpr < 0)
            n.cpr = n.antal;
        ++n.antal;
    }
    if (n.antal == 0)
        return;
    if (const auto fundet = m_noegler.find(tabel); fundet != m_noegler.end())
    {
        n.indeks = fundet->second.indeks;
        fundet->second = n;
    }
    else
        m_noegler.emplace(std::string(tabel), n);
}

void CAendringslog::GlemTabel(std::string_view tabel)
{
    if (const auto n = m_noegler.find(tabel); n != m_noegler.end())
    {
        n->second.antal = 0;
        n->second.se = n->second.cpr = -1;
    }
}

void CAendringslog::FoerSkrivning(void* log, sqlite3* db, int op, const char* dbNavn,
                                  const char* tabel, long long id, long long nytId)
{
    auto& self = *static_cast<CAendringslog*>(log);
    if (tabel == nullptr || (dbNavn && std::string_view(dbNavn) == "temp"))
        return;
    const auto noegler = self.m_noegler.find(std::string_view(tabel));
    if (noegler == self.m_noegler.end() && !Foelges(tabel))
        return;
    self.m_skrevet = true;
    // The layer writes only inside a transaction of its own; a statement run on the handle
    // past it commits alone. (A file attached for an export or import is no one's look.)
    if (sqlite3_get_autocommit(db) && dbNavn && std::string_view(dbNavn) == "main")
        self.m_udenfor = true;
    if (self.m_andre < 0)
        self.m_andre = self.AndreKoerer() ? 1 : 0;
    const long long blik = AktueltBlik();
    // Alone on a file whose record is empty, a row has nothing to be checked against and
    // nobody to be recorded for.
    if (self.m_andre == 0 && (blik == Stand::kVedSkrivning || !self.m_ryddeligt))
        return;
    // The hook may read the row but not prepare statements: the layer read the table's
    // columns before the statement ran (KendTabel); a table written past it is numbered
    // without its keys.
    auto fundet = noegler;
    if (fundet == self.m_noegler.end())
        fundet = self.m_noegler.emplace(std::string(tabel), Noegler{}).first;
    if (fundet->second.indeks < 0)
    {
        fundet->second.indeks = static_cast<int>(self.m_tabelnavne.size());
        self.m_tabelnavne.emplace_back(tabel);
    }
    const int t = fundet->second.indeks;
    const Noegler& n = fundet->second;
    const bool kendte = n.antal > 0 && sqlite3_preupdate_count(db) >= n.antal;
    // Every event marks where its columns and keys would start, so that undoing back to it
    // undoes those of the events after it.
    const auto kolFra = static_cast<std::uint32_t>(self.m_kolonner.size());
    const auto haendelse = [&](long long raekke, Art art,
                               int (*hent)(sqlite3*, int, sqlite3_value**)) -> Beroert& {
        Beroert& b = self.m_loebende.emplace_back();
        b.tabel = t;
        b.id = raekke;
        b.blik = blik;
        b.art = art;
        b.kolFra = kolFra;
        std::string& tekst = self.m_noegleTekst;
        b.tekstFra = static_cast<std::uint32_t>(tekst.size());
        if (self.m_andre != 0)
        {
            const std::size_t fra = tekst.size();
            if (kendte)
                TilfoejFelt(tekst, db, hent, n.se);
            else
                tekst += kUkendt;
            b.seLaengde = static_cast<std::uint32_t>(tekst.size() - fra);
            if (kendte)
                TilfoejFelt(tekst, db, hent, n.cpr);
            else
                tekst += kUkendt;
            b.cprLaengde = static_cast<std::uint32_t>(tekst.size() - fra) - b.seLaengde;
        }
        return b;
    };
    if (op == SQLITE_DELETE || (op == SQLITE_UPDATE && id != nytId))
        haendelse(id, Art::Slettet, &sqlite3_preupdate_old);
    else if (op == SQLITE_UPDATE)
    {
        // The columns whose value the update changes: only those are this change's.
        const int antal = std::min(sqlite3_preupdate_count(db), 65535);
        for (int i = 0; i < antal; ++i)
        {
            sqlite3_value* gammel = nullptr;
            sqlite3_value* ny = nullptr;
            if (sqlite3_preupdate_old(db, i, &gammel) != SQLITE_OK
                || sqlite3_preupdate_new(db, i, &ny) != SQLITE_OK || !Ens(gammel, ny))
                self.m_kolonner.push_back(static_cast<std::uint16_t>(i));
        }
        haendelse(id, Art::Rettet, &sqlite3_preupdate_new).kolAntal =
            static_cast<std::uint32_t>(self.m_kolonner.size()) - kolFra;
    }
    if (op == SQLITE_INSERT || (op == SQLITE_UPDATE && id != nytId))
        haendelse(nytId, Art::Ny, &sqlite3_preupdate_new);
}

int CAendringslog::VedCommit(void* log)
{
    auto& self = *static_cast<CAendringslog*>(log);
    self.Lyt(true);
    if (SkemaAendretUdenforLaget(self.m_db) && self.AndreKoerer())
        return 1;
    if (!self.m_udenfor)
        return 0;
    // A write past the layer cannot be recorded inside its own commit (the hook may not
    // write): with another program running it would escape every check of that program, so
    // the engine rolls it back; alone, nobody needs its entries.
    const bool andre = self.AndreKoerer();
    self.m_udenfor = false;
    self.Nulstil();
    return andre ? 1 : 0;
}

void CAendringslog::VedRollback(void* log)
{
    auto& self = *static_cast<CAendringslog*>(log);
    self.Lyt(true);
    self.m_versionKendt = false;
    if (!self.m_udenfor)
        return;
    self.m_udenfor = false;
    self.Nulstil();
}

void CAendringslog::LaesningBegynder()
{
    m_laesning = Stand(m_blikke->SidstSet(), m_blikke);
}

void CAendringslog::LaesningSlutter() noexcept
{
    m_laesning = Stand();
}

void CAendringslog::Afhaenger(std::string_view tabel, long long id)
{
    Beroert& b = m_loebende.emplace_back();
    b.tabel = Indeks(tabel);
    b.id = id;
    b.blik = AktueltBlik();
    b.art = Art::Afhaenger;
    b.kolFra = static_cast<std::uint32_t>(m_kolonner.size());
    b.tekstFra = static_cast<std::uint32_t>(m_noegleTekst.size());
}

void CAendringslog::Kendt(std::string_view tabel, long long id)
{
    m_kendte.emplace(Indeks(tabel), id);
}

void CAendringslog::TilbageTil(std::size_t maerke)
{
    if (maerke < m_loebende.size())
    {
        m_kolonner.resize(m_loebende[maerke].kolFra);
        m_noegleTekst.resize(m_loebende[maerke].tekstFra);
        m_loebende.resize(maerke);
    }
}

void CAendringslog::SavepointSlippet()
{
    if (!m_savepoints.empty())
        m_savepoints.pop_back();
}

void CAendringslog::SavepointRulletTilbage()
{
    if (m_savepoints.empty())
        return;
    TilbageTil(m_savepoints.back());
    m_savepoints.pop_back();
}

void CAendringslog::Begyndt(CDaoDatabase& db)
{
    // Under the write lock: no program can come or go before the commit.
    // No other connection committed since this one last read the file: what it read of the
    // record's tables still holds (its own commits it knows).
    unsigned int version = 0;
    const bool kendt =
        sqlite3_file_control(m_db, "main", SQLITE_FCNTL_DATA_VERSION, &version) == SQLITE_OK;
    m_uaendret = kendt && m_versionKendt && version == m_version;
    m_version = version;
    m_versionKendt = kendt;
    const bool pladser = AndresPladser(m_pladsernesBlik);
    m_pladserLaest = true;
    m_andre = AndreUdenPlads(db) || pladser ? 1 : 0;
    // Alone now, but a program that ran since may have left entries this one's looks must be
    // checked against.
    if (m_andre == 0 && !m_ryddeligt && !m_uaendret)
        m_ryddeligt =
            Tal(db, "SELECT 1 FROM " + std::string(kAendringslog) + " LIMIT 1", {}, 0) != 0;
    // Alone on a file whose record is empty, no row of the transaction needs to be known:
    // the engine is spared the hook until the transaction ends.
    if (m_andre == 0 && !m_ryddeligt)
        Lyt(false);
}

bool CAendringslog::AndreUdenPlads(CDaoDatabase& db)
{
    if (!m_programmer)
    {
        m_programmer = PrepareOwned(m_db, ("SELECT program, coalesce(vaert, ''), pid, start, blik FROM "
                                           + kProgramTabel + " WHERE program <> ?")
                                              .c_str());
        if (!m_programmer)
            db.Throw(sqlite3_errcode(m_db));
    }
    // Nobody was registered and no other connection wrote since: still nobody.
    if (m_uaendret && m_ingenUdenPlads)
    {
        m_udenPladsLaest = true;
        m_udenPladsBlik = Stand::kVedSkrivning;
        return false;
    }
    sqlite3_stmt* stmt = m_programmer.get();
    std::vector<std::string> doede;
    bool andre = false;
    bool ingen = true;
    long long blik = Stand::kVedSkrivning;
    {
        CStatementReset nulstil(stmt);
        sqlite3_bind_text(stmt, 1, m_program.data(), static_cast<int>(m_program.size()),
                          SQLITE_STATIC);
        int rc;
        while ((rc = Step(stmt)) == SQLITE_ROW)
        {
            ingen = false;
            // A program of this host whose process is gone (or is another process now) ran
            // out without saying goodbye; one of another host cannot be proven gone.
            const bool doed = sqlite3_column_type(stmt, 2) != SQLITE_NULL && Tekst(stmt, 1) == Vaert()
                              && !Vaert().empty()
                              && StartTid(sqlite3_column_int64(stmt, 2))
                                     != sqlite3_column_int64(stmt, 3);
            if (doed)
                doede.push_back(Tekst(stmt, 0));
            else
            {
                andre = true;
                if (sqlite3_column_type(stmt, 4) != SQLITE_NULL)
                    blik = std::min(blik, sqlite3_column_int64(stmt, 4));
            }
        }
        if (rc != SQLITE_DONE)
            db.Throw(rc, true);
    }
    for (const std::string& program : doede)
        Koer(db, "DELETE FROM " + kProgramTabel + " WHERE program = ?", {program});
    m_udenPladsLaest = true;
    m_udenPladsBlik = blik;
    m_ingenUdenPlads = ingen;
    return andre;
}

void CAendringslog::Lyt(bool lyt)
{
    if (lyt == m_lytter)
        return;
    if (lyt)
        sqlite3_preupdate_hook(m_db, &CAendringslog::FoerSkrivning, this);
    else
        sqlite3_preupdate_hook(m_db, nullptr, nullptr);
    m_lytter = lyt;
}

void CAendringslog::Nulstil()
{
    Lyt(true);
    m_uaendret = false;
    m_udenPladsLaest = false;
    m_pladserLaest = false;
    m_skrevet = false;
    m_loebende.clear();
    m_kolonner.clear();
    m_noegleTekst.clear();
    m_kendte.clear();
    m_savepoints.clear();
    m_andre = -1;
}

void CAendringslog::RulletTilbage()
{
    Nulstil();
    m_versionKendt = false;
    // A removal of entries may have gone with it.
    m_ryddeligt = true;
}

namespace
{
// An entry's rows, packed: the tables' names, then for each row its table, id, keys and the
// columns it changed (none: the row as a whole, added or deleted). Numbers as varints.
void SkrivTal(std::string& ud, unsigned long long v)
{
    while (v >= 0x80)
    {
        ud += static_cast<char>((v & 0x7f) | 0x80);
        v >>= 7;
    }
    ud += static_cast<char>(v);
}

void SkrivTekst(std::string& ud, std::string_view t)
{
    SkrivTal(ud, t.size());
    ud.append(t);
}

/// Reads what SkrivTal and SkrivTekst wrote; false at the end or in a damaged entry.
struct Laeser
{
    const unsigned char* p;
    const unsigned char* slut;

    bool Tal(unsigned long long& v)
    {
        v = 0;
        for (int skift = 0; p < slut && skift < 64; skift += 7)
        {
            const unsigned char c = *p++;
            v |= static_cast<unsigned long long>(c & 0x7f) << skift;
            if ((c & 0x80) == 0)
                return true;
        }
        return false;
    }
    bool Tekst(std::string_view& t)
    {
        unsigned long long n = 0;
        if (!Tal(n) || n > static_cast<unsigned long long>(slut - p))
            return false;
        t = std::string_view(reinterpret_cast<const char*>(p), n);
        p += n;
        return true;
    }
};

unsigned long long ZigZag(long long v)
{
    return (static_cast<unsigned long long>(v) << 1) ^ static_cast<unsigned long long>(v >> 63);
}

long long FraZigZag(unsigned long long v)
{
    return static_cast<long long>(v >> 1) ^ -static_cast<long long>(v & 1);
}
} // namespace

void CAendringslog::LaesAndres(CDaoDatabase& db)
{
    if (!m_nye)
    {
        m_nye = PrepareOwned(m_db, ("SELECT pos, program, raekker FROM " + std::string(kAendringslog)
                                    + " WHERE pos > ? ORDER BY pos")
                                       .c_str());
        if (!m_nye)
            db.Throw(sqlite3_errcode(m_db));
    }
    sqlite3_stmt* stmt = m_nye.get();
    CStatementReset nulstil(stmt);
    sqlite3_bind_int64(stmt, 1, m_laestTil);
    std::vector<int> tabeller;
    int rc;
    while ((rc = Step(stmt)) == SQLITE_ROW)
    {
        const long long pos = sqlite3_column_int64(stmt, 0);
        m_laestTil = std::max(m_laestTil, pos);
        const auto* program = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        if (program == nullptr || m_program == program)
            continue;
        const int prog =
            m_programIndeks.try_emplace(program, static_cast<int>(m_programIndeks.size()))
                .first->second;
        const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(stmt, 2));
        Laeser l{data, data + sqlite3_column_bytes(stmt, 2)};
        unsigned long long antal = 0;
        tabeller.clear();
        if (data == nullptr || !l.Tal(antal))
            continue;
        std::string_view navn;
        for (unsigned long long i = 0; i < antal && l.Tekst(navn); ++i)
            tabeller.push_back(Indeks(navn));
        unsigned long long t = 0;
        unsigned long long id = 0;
        unsigned long long n = 0;
        std::string_view se;
        std::string_view cpr;
        while (l.Tal(t) && t < tabeller.size() && l.Tal(id) && l.Tekst(se) && l.Tekst(cpr)
               && l.Tal(n))
        {
            AndenRaekke& r = m_andres[{tabeller[t], FraZigZag(id)}];
            r.se.assign(se);
            r.cpr.assign(cpr);
            const auto saet = [&](int kolonne) {
                for (AndenFelt& f : r.felter)
                    if (f.program == prog && f.kolonne == kolonne)
                    {
                        f.pos = pos;
                        return;
                    }
                r.felter.push_back({prog, kolonne, pos});
                ++m_andreFelter;
            };
            if (n == 0)
                saet(kHel);
            unsigned long long kolonne = 0;
            for (unsigned long long k = 0; k < n && l.Tal(kolonne); ++k)
                saet(static_cast<int>(kolonne));
        }
    }
    if (rc != SQLITE_DONE)
        db.Throw(rc, true);
    // What no look of this program can reach any more goes, once the kept entries have grown
    // to twice what was left at the last time.
    if (m_andreFelter > 2 * m_felterEfterRyd + 1024)
    {
        const long long graense = std::min(m_blikke->Aeldste(), m_blikke->SidstSet());
        for (auto i = m_andres.begin(); i != m_andres.end();)
        {
            auto& felter = i->second.felter;
            m_andreFelter -= felter.size();
            std::erase_if(felter, [graense](const AndenFelt& f) { return f.pos <= graense; });
            m_andreFelter += felter.size();
            i = felter.empty() ? m_andres.erase(i) : std::next(i);
        }
        m_felterEfterRyd = m_andreFelter;
    }
}

void CAendringslog::GlemAndres()
{
    m_andres.clear();
    m_andreFelter = m_felterEfterRyd = 0;
    m_laestTil = 0;
}

const CAendringslog::AndenRaekke* CAendringslog::Andres(int tabel, long long id) const
{
    const auto r = m_andres.find({tabel, id});
    return r == m_andres.end() ? nullptr : &r->second;
}

bool CAendringslog::TjekOgOptag(CDaoDatabase& db, bool optag, long long stand)
{
    // The transaction's rows, each once, in the order first written; each with its events.
    struct Raekke
    {
        int tabel;
        long long id;
        std::uint32_t foerste;
        std::uint32_t sidste;
    };
    // Grouped by a sort of the events by row (no allocation per row).
    std::vector<Raekke> raekker;
    std::vector<std::uint32_t>& naeste = m_naeste;
    naeste.assign(m_loebende.size(), UINT32_MAX);
    bool tjekkes = false;
    {
        auto& orden = m_orden;
        orden.clear();
        for (std::uint32_t i = 0; i < m_loebende.size(); ++i)
        {
            const Beroert& b = m_loebende[i];
            tjekkes = tjekkes || (b.art != Art::Ny && b.blik != Stand::kVedSkrivning);
            orden.push_back({b.tabel, b.id, i});
        }
        std::sort(orden.begin(), orden.end());
        raekker.reserve(orden.size());
        for (std::size_t k = 0; k < orden.size(); ++k)
        {
            const auto& [tabel, id, i] = orden[k];
            if (k > 0 && std::get<0>(orden[k - 1]) == tabel && std::get<1>(orden[k - 1]) == id)
            {
                naeste[raekker.back().sidste] = i;
                raekker.back().sidste = i;
            }
            else
                raekker.push_back({tabel, id, i, i});
        }
    }
    // The others' entries written since this program last read them: the check is then a
    // lookup of each row in memory.
    if (tjekkes && stand > m_laestTil)
        LaesAndres(db);
    const auto harKolonne = [this](const Beroert& b, int kolonne) {
        const auto fra = m_kolonner.begin() + b.kolFra;
        return kolonne >= 0
               && std::binary_search(fra, fra + b.kolAntal, static_cast<std::uint16_t>(kolonne));
    };
    std::vector<std::pair<std::uint32_t, AndenAendring>> fundne;
    for (const Raekke& r : raekker)
    {
        if (!tjekkes || (!m_kendte.empty() && m_kendte.count({r.tabel, r.id})))
            continue;
        const AndenRaekke* andres = m_andres.empty() ? nullptr : Andres(r.tabel, r.id);
        if (andres == nullptr)
            continue;
        bool afvis = false;
        for (std::uint32_t i = r.foerste; i != UINT32_MAX && !afvis; i = naeste[i])
        {
            const Beroert& b = m_loebende[i];
            // An entry at the look is what the look saw.
            if (b.art == Art::Ny || b.blik == Stand::kVedSkrivning)
                continue;
            for (const AndenFelt& f : andres->felter)
                afvis = afvis
                        || (f.pos > b.blik
                            && (b.art != Art::Rettet || f.kolonne == kHel
                                || harKolonne(b, f.kolonne)));
        }
        if (!afvis)
            continue;
        fundne.emplace_back(r.foerste, AndenAendring{m_tabelnavne[static_cast<std::size_t>(r.tabel)],
                                                     andres->se, andres->cpr});
    }
    if (!fundne.empty())
    {
        // Each once, in the order the transaction first wrote them.
        std::sort(fundne.begin(), fundne.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<AndenAendring> aendringer;
        for (auto& [i, a] : fundne)
            if (std::find(aendringer.begin(), aendringer.end(), a) == aendringer.end())
                aendringer.push_back(std::move(a));
        throw CAndenArbejdsstation(std::move(aendringer));
    }
    if (!optag)
        return false;
    // One entry for the whole transaction: each row with the columns it changed.
    std::string& raekkerData = m_raekkerData;
    raekkerData.clear();
    std::string tabelData;
    std::vector<int> blobIndeks;
    unsigned long long tabeller = 0;
    std::vector<std::uint16_t> kolonner;
    static const std::string ukendt = kUkendt;
    for (const Raekke& r : raekker)
    {
        const Beroert* sidste = nullptr;
        bool hel = false;
        kolonner.clear();
        for (std::uint32_t i = r.foerste; i != UINT32_MAX; i = naeste[i])
        {
            const Beroert& b = m_loebende[i];
            if (b.art == Art::Afhaenger)
                continue;
            sidste = &b;
            if (b.art != Art::Rettet)
                hel = true;
            else
                kolonner.insert(kolonner.end(), m_kolonner.begin() + b.kolFra,
                                m_kolonner.begin() + b.kolFra + b.kolAntal);
        }
        // An update that changed no value wrote nothing.
        if (sidste == nullptr || (!hel && kolonner.empty()))
            continue;
        if (static_cast<std::size_t>(r.tabel) >= blobIndeks.size())
            blobIndeks.resize(static_cast<std::size_t>(r.tabel) + 1, -1);
        int& t = blobIndeks[static_cast<std::size_t>(r.tabel)];
        if (t < 0)
        {
            t = static_cast<int>(tabeller++);
            SkrivTekst(tabelData, m_tabelnavne[static_cast<std::size_t>(r.tabel)]);
        }
        SkrivTal(raekkerData, static_cast<unsigned long long>(t));
        SkrivTal(raekkerData, ZigZag(r.id));
        // Rows recorded while this program thought itself alone carry no keys: they count
        // for every employee and company.
        SkrivTekst(raekkerData, m_andre == 1 ? Se(*sidste) : std::string_view(ukendt));
        SkrivTekst(raekkerData, m_andre == 1 ? Cpr(*sidste) : std::string_view(ukendt));
        if (hel)
            SkrivTal(raekkerData, 0);
        else
        {
            std::sort(kolonner.begin(), kolonner.end());
            kolonner.erase(std::unique(kolonner.begin(), kolonner.end()), kolonner.end());
            SkrivTal(raekkerData, kolonner.size());
            for (const std::uint16_t k : kolonner)
                SkrivTal(raekkerData, k);
        }
    }
    if (tabeller == 0)
        return false;
    std::string& data = m_data;
    data.clear();
    SkrivTal(data, tabeller);
    data += tabelData;
    data += raekkerData;
    if (!m_indsaet)
    {
        m_indsaet = PrepareOwned(m_db, ("INSERT INTO " + std::string(kAendringslog)
                                        + " (pos, program, raekker) VALUES (?, ?, ?)")
                                           .c_str());
        if (!m_indsaet)
            db.Throw(sqlite3_errcode(m_db));
    }
    sqlite3_stmt* indsaet = m_indsaet.get();
    CStatementReset ryd(indsaet);
    const long long ny = stand + 1;
    sqlite3_bind_int64(indsaet, 1, ny);
    sqlite3_bind_text(indsaet, 2, m_program.data(), static_cast<int>(m_program.size()),
                      SQLITE_STATIC);
    sqlite3_bind_blob(indsaet, 3, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
    if (const int rc = Step(indsaet); rc != SQLITE_DONE)
        db.Throw(rc);
    // Everything before this entry was read: the next read begins after it.
    if (m_laestTil >= stand)
        m_laestTil = ny;
    return true;
}

void CAendringslog::Ryd(CDaoDatabase& db, long long til, bool alene)
{
    const std::string log = kAendringslog;
    // The count keeps its place when the entries that hold it go.
    Koer(db, "UPDATE " + kStandTabel + " SET pos = (" + kTaelling + ") WHERE id = 1", {});
    if (alene
        && Tal(db, "SELECT 1 FROM " + log + " WHERE pos > ? AND program <> ? LIMIT 1",
               {til, m_program}, 0)
               == 0)
    {
        // No look can reach any entry: the table is emptied as a whole (the engine's
        // truncate, which it does only while no hook is to hear of each row).
        const bool lyttede = m_lytter;
        Lyt(false);
        const int rc = sqlite3_exec(m_db, ("DELETE FROM " + log).c_str(), nullptr, nullptr,
                                    nullptr);
        Lyt(lyttede);
        if (rc != SQLITE_OK)
            db.Throw(rc);
    }
    else if (alene)
        Koer(db, "DELETE FROM " + log + " WHERE program = ? OR pos <= ?", {m_program, til});
    else
        Koer(db, "DELETE FROM " + log + " WHERE pos <= ?", {til});
    if (alene)
        m_ryddeligt = Tal(db, "SELECT 1 FROM " + log + " LIMIT 1", {}, 0) != 0;
}

void CAendringslog::RydAlene(CDaoDatabase& db)
{
    // In a transaction of its own (a savepoint inside the caller's): the record is the
    // layer's, and no change of the program's names it.
    CTransaction transaktion(db);
    Ryd(db, std::min(m_blikke->Aeldste(),
                     Tal(db, kTaelling, {}, 0)),
        true);
    transaktion.Commit();
}

void CAendringslog::Skriv(CDaoDatabase& db)
{
    // The caller's last inserted row stays the last one it inserted.
    const sqlite3_int64 sidsteRaekke = sqlite3_last_insert_rowid(db.Handle());
    struct CGenskab
    {
        sqlite3* db;
        sqlite3_int64 raekke;
        ~CGenskab() { sqlite3_set_last_insert_rowid(db, raekke); }
    } genskab{db.Handle(), sidsteRaekke};
    struct CNulstil
    {
        CAendringslog& log;
        ~CNulstil() { log.Nulstil(); }
    } nulstil{*this};

    if (!m_skrevet && m_loebende.empty())
        return;
    if (m_andre < 0)
        Begyndt(db);
    const long long stand = m_uaendret && m_standKendt ? m_stand : Tal(db, kTaelling, {}, 0);
    m_stand = stand;
    m_standKendt = true;
    // The count below what was read of it: the file's record was made again.
    if (stand < m_laestTil)
        GlemAndres();
    bool skriver = false;
    for (const Beroert& b : m_loebende)
        skriver = skriver || b.art != Art::Afhaenger;
    if (m_andre == 0 || !skriver)
    {
        TjekOgOptag(db, false, stand);
        // Nobody else runs: what no look of this program can reach goes.
        if (m_andre == 0 && m_ryddeligt)
            Ryd(db, std::min(m_blikke->Aeldste(), stand), true);
        if (m_andre != 0)
            m_ryddeligt = true;
        return;
    }
    m_ryddeligt = true;
    const long long ny = stand + 1;
    // What every running program's oldest look is past: no check can reach it.
    const long long aeldste = AeldsteBlik(db);
    const long long graense = aeldste >= 0 ? std::min(aeldste, stand) : -1;
    // The entry moves the count; a transaction that changed no value moves nothing.
    if (!TjekOgOptag(db, true, stand))
        return;
    m_stand = ny;
    if (graense > m_ryddetTil)
    {
        Ryd(db, graense, false);
        m_ryddetTil = graense;
    }
    if (m_registreret)
        Koer(db, "UPDATE " + kProgramTabel + " SET blik = ? WHERE program = ?",
             {std::min(m_blikke->Aeldste(), ny), m_program});
    m_blikke->Set(ny);
}

// ---- The questions ----

Stand LaesStand(CDaoDatabase& db)
{
    CAendringslog* log = db.Aendringslog();
    if (!log)
        throw CDaoException(jet::kGeneral, "The database is not open");
    const std::shared_ptr<CLevendeBlikke>& blikke = log->Blikke();
    // Held while the count is read, so that no program removes what the new look needs.
    const Stand foreloebig(blikke->SidstSet(), blikke);
    const long long pos =
        Tal(db, kTaelling, {}, 0);
    blikke->Set(pos);
    return Stand(pos, blikke);
}

namespace
{
/// The columns of the row that other programs changed after blik; kHel among them when one
/// added or deleted the row after it.
std::set<int> AndresKolonner(CDaoDatabase& db, const Stand& blik, const std::string& tabel,
                             long long id)
{
    CAendringslog* log = db.Aendringslog();
    if (!log)
        throw CDaoException(jet::kGeneral, "The database is not open");
    return log->AndresKolonner(db, blik.pos, tabel, id);
}
} // namespace

bool AndenSkrevRaekke(CDaoDatabase& db, const Stand& blik, const std::string& tabel, long long id)
{
    return !AndresKolonner(db, blik, tabel, id).empty();
}

std::vector<std::string> AndreFelter(CDaoDatabase& db, const Stand& blik, const std::string& tabel,
                                     long long id)
{
    std::vector<std::string> felter;
    const std::set<int> kolonner = AndresKolonner(db, blik, tabel, id);
    if (kolonner.empty())
        return felter;
    sqlite3_stmt* stmt = db.Prepare("SELECT name FROM pragma_table_info(?)");
    CStatementReset nulstil(stmt);
    db.Bind(stmt, {tabel});
    int rc;
    const bool hel = kolonner.count(kHel) > 0;
    for (int i = 0; (rc = Step(stmt)) == SQLITE_ROW; ++i)
        if (hel || kolonner.count(i))
            felter.push_back(Tekst(stmt, 0));
    if (rc != SQLITE_DONE)
        db.Throw(rc, true);
    return felter;
}

void Afhaenger(CDaoDatabase& db, const std::string& tabel, long long id)
{
    if (CAendringslog* log = db.Aendringslog())
        log->Afhaenger(tabel, id);
}

void Afhaenger(CDaoDatabase& db, const std::string& tabel, const std::string& betingelse,
               const Params& params)
{
    CAendringslog* log = db.Aendringslog();
    if (!log)
        return;
    sqlite3_stmt* stmt = db.Prepare("SELECT rowid FROM \"" + tabel + "\""
                                    + (betingelse.empty() ? "" : " WHERE " + betingelse));
    CStatementReset nulstil(stmt);
    db.Bind(stmt, params);
    int rc;
    while ((rc = Step(stmt)) == SQLITE_ROW)
        log->Afhaenger(tabel, sqlite3_column_int64(stmt, 0));
    if (rc != SQLITE_DONE)
        db.Throw(rc, true);
}

void Kendt(CDaoDatabase& db, const std::string& tabel, long long id)
{
    if (CAendringslog* log = db.Aendringslog())
        log->Kendt(tabel, id);
}

std::vector<AndenAendring> AndresAendringer(CDaoDatabase& db, Stand stand,
                                            const std::vector<Omfang>& omfang)
{
    CAendringslog* log = db.Aendringslog();
    if (!log)
        throw CDaoException(jet::kGeneral, "The database is not open");
    return log->AndresAendringer(db, stand.pos, omfang);
}

std::set<int> CAendringslog::AndresKolonner(CDaoDatabase& db, long long blik,
                                            std::string_view tabel, long long id)
{
    LaesAndres(db);
    std::set<int> kolonner;
    if (const AndenRaekke* r = Andres(Indeks(tabel), id))
        for (const AndenFelt& f : r->felter)
            if (f.pos > blik)
                kolonner.insert(f.kolonne);
    return kolonner;
}

std::vector<AndenAendring> CAendringslog::AndresAendringer(CDaoDatabase& db, long long stand,
                                                           const std::vector<Omfang>& omfang)
{
    LaesAndres(db);
    // Each row once, in the order of the others' newest write of it after the look.
    std::vector<std::pair<long long, AndenAendring>> ordnet;
    for (const auto& [noegle, r] : m_andres)
    {
        long long nyeste = -1;
        for (const AndenFelt& f : r.felter)
            nyeste = std::max(nyeste, f.pos);
        if (nyeste <= stand)
            continue;
        const std::string& tabel = m_tabelnavne[static_cast<std::size_t>(noegle.first)];
        const bool omfattet = std::any_of(omfang.begin(), omfang.end(), [&](const Omfang& o) {
            if (!o.tabel.empty() && o.tabel != tabel)
                return false;
            if (!o.cpr.empty())
                // The employee's rows in the company, rows that know him by CPR number alone,
                // and rows whose keys were not known.
                return (r.se == o.se && r.cpr == o.cpr) || (r.se.empty() && r.cpr == o.cpr)
                       || r.se == kUkendt;
            if (!o.se.empty())
                return r.se == o.se || r.se == kUkendt;
            return !o.tabel.empty();
        });
        if (omfattet)
            ordnet.emplace_back(nyeste, AndenAendring{tabel, r.se, r.cpr});
    }
    std::sort(ordnet.begin(), ordnet.end(), [](const auto& a, const auto& b) {
        return std::tie(a.first, a.second.tabel, a.second.se, a.second.cpr)
               < std::tie(b.first, b.second.tabel, b.second.se, b.second.cpr);
    });
    std::vector<AndenAendring> fundne;
    for (auto& [pos, a] : ordnet)
        if (std::find(fundne.begin(), fundne.end(), a) == fundne.end())
            fundne.push_back(std::move(a));
    return fundne;
}

} // namespace platform::db
