// The engine declares its hook before a row changes only when asked to; the library the
// program links is built with it.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1

#include "platform/db/Aendringslog.h"

#include "platform/db/Aendring.h"
#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/SqliteErrors.h"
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

/// A key column's value as text: "" for none or NULL, kUkendt when the engine could not
/// give it.
std::string Felt(sqlite3* db, int (*hent)(sqlite3*, int, sqlite3_value**), int i)
{
    if (i < 0)
        return {};
    sqlite3_value* v = nullptr;
    if (hent(db, i, &v) != SQLITE_OK)
        return kUkendt;
    if (v == nullptr || sqlite3_value_type(v) == SQLITE_NULL)
        return {};
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return t ? std::string(t, static_cast<std::size_t>(sqlite3_value_bytes(v))) : std::string();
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

/// An entry's columns: each changed column's index with the position of the program's last
/// change of it; kHel for the row as a whole (added or deleted). Kept as text "3:17,*:20".
constexpr int kHel = -1;
using Felter = std::vector<std::pair<int, long long>>;

Felter LaesFelter(std::string_view tekst)
{
    Felter felter;
    while (!tekst.empty())
    {
        const std::size_t slut = std::min(tekst.find(','), tekst.size());
        const std::string_view del = tekst.substr(0, slut);
        tekst.remove_prefix(std::min(slut + 1, tekst.size()));
        const std::size_t kolon = del.find(':');
        if (kolon == std::string_view::npos)
            continue;
        int kolonne = kHel;
        long long pos = 0;
        if (del.substr(0, kolon) != "*")
            std::from_chars(del.data(), del.data() + kolon, kolonne);
        std::from_chars(del.data() + kolon + 1, del.data() + del.size(), pos);
        felter.emplace_back(kolonne, pos);
    }
    return felter;
}

std::string SkrivFelter(const Felter& felter)
{
    std::string tekst;
    for (const auto& [kolonne, pos] : felter)
    {
        if (!tekst.empty())
            tekst += ',';
        tekst += kolonne == kHel ? std::string("*") : std::to_string(kolonne);
        tekst += ':';
        tekst += std::to_string(pos);
    }
    return tekst;
}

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
    const bool findes = harKolonne(kStandTabel, "pos") && harKolonne(kAendringslog, "felter")
                        && harKolonne(kProgramTabel, "start");
    TagPlads();
    if (findes)
    {
        // The count as it stands at the open is the first this program saw of it.
        const SqliteStatement stmt =
            PrepareOwned(m_db, ("SELECT pos FROM " + kStandTabel + " WHERE id = 1").c_str());
        if (stmt && sqlite3_step(stmt.get()) == SQLITE_ROW)
            m_blikke->Set(sqlite3_column_int64(stmt.get(), 0));
    }
    if (findes && m_plads >= 0)
        return;
    // One entry per row and program, replaced at each write of that program (so that a
    // program's store after another's keeps the other's known) and holding the columns it
    // changed with the position of each; the positions of the count keep growing (the count
    // is its own row, never lowered), so that a look taken before entries were removed still
    // finds every later write. An older form of the record is replaced.
    const std::string log = kAendringslog;
    std::string sql = "BEGIN IMMEDIATE;";
    if (!findes)
        sql += "DROP TABLE IF EXISTS " + log + ";"
               "DROP TABLE IF EXISTS " + kProgramTabel + ";"
               "CREATE TABLE " + log + " (tabel TEXT NOT NULL, id INTEGER NOT NULL, "
               "program TEXT NOT NULL, pos INTEGER NOT NULL, se TEXT, cpr TEXT, "
               "felter TEXT NOT NULL DEFAULT '', "
               "PRIMARY KEY (tabel, id, program)) WITHOUT ROWID;"
               "CREATE INDEX " + log + "Pos ON " + log + " (pos);"
               "CREATE INDEX " + log + "Noegle ON " + log + " (se, cpr, pos);"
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
               "VALUES ('" + m_program + "', (SELECT pos FROM " + kStandTabel + " WHERE id = 1), '"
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

long long CAendringslog::AeldsteBlik(CDaoDatabase& db)
{
    long long aeldste = m_blikke->Aeldste();
    if (m_pladsFd.IsOpen())
    {
        struct stat st{};
        const long long pladser =
            fstat(m_pladsFd.Get(), &st) == 0 && st.st_size > kPladsStart
                ? std::min<long long>(kPladser, (st.st_size - kPladsStart + kPladsBredde - 1)
                                                    / kPladsBredde)
                : 0;
        for (long long i = 0; i < pladser; ++i)
        {
            if (i == m_plads)
                continue;
            struct flock laas = PladsLaas(F_WRLCK, kPladsStart + i * kPladsBredde, kPladsBredde);
            if (fcntl(m_pladsFd.Get(), F_OFD_GETLK, &laas) != 0)
                return -1;
            if (laas.l_type == F_UNLCK)
                continue;   // nobody holds the place
            long long pos = 0;
            if (::pread(m_pladsFd.Get(), &pos, sizeof pos, kPladsStart + i * kPladsBredde)
                != static_cast<ssize_t>(sizeof pos))
                pos = 0;
            aeldste = std::min(aeldste, pos);
        }
    }
    return std::min(aeldste, Tal(db, "SELECT min(blik) FROM " + kProgramTabel + " WHERE program <> ?",
                                 {m_program}, Stand::kVedSkrivning));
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
    const auto noegle = [&](int (*hent)(sqlite3*, int, sqlite3_value**), int i) {
        if (self.m_andre == 0)
            return std::string();
        return kendte ? Felt(db, hent, i) : std::string(kUkendt);
    };
    // Every event marks where its columns would start, so that undoing back to it undoes
    // the columns of those after it.
    const auto kolFra = static_cast<std::uint32_t>(self.m_kolonner.size());
    if (op == SQLITE_DELETE || (op == SQLITE_UPDATE && id != nytId))
        self.m_loebende.push_back({t, id, blik, Art::Slettet,
                                   noegle(&sqlite3_preupdate_old, n.se),
                                   noegle(&sqlite3_preupdate_old, n.cpr), kolFra});
    else if (op == SQLITE_UPDATE)
    {
        // The columns whose value the update changes: only those are this change's.
        Beroert b{t, id, blik, Art::Rettet, noegle(&sqlite3_preupdate_new, n.se),
                  noegle(&sqlite3_preupdate_new, n.cpr), kolFra};
        const int antal = std::min(sqlite3_preupdate_count(db), 65535);
        for (int i = 0; i < antal; ++i)
        {
            sqlite3_value* gammel = nullptr;
            sqlite3_value* ny = nullptr;
            if (sqlite3_preupdate_old(db, i, &gammel) != SQLITE_OK
                || sqlite3_preupdate_new(db, i, &ny) != SQLITE_OK || !Ens(gammel, ny))
                self.m_kolonner.push_back(static_cast<std::uint16_t>(i));
        }
        b.kolAntal = static_cast<std::uint32_t>(self.m_kolonner.size()) - b.kolFra;
        self.m_loebende.push_back(std::move(b));
    }
    if (op == SQLITE_INSERT || (op == SQLITE_UPDATE && id != nytId))
        self.m_loebende.push_back({t, nytId, blik, Art::Ny, noegle(&sqlite3_preupdate_new, n.se),
                                   noegle(&sqlite3_preupdate_new, n.cpr), kolFra});
}

int CAendringslog::VedCommit(void* log)
{
    auto& self = *static_cast<CAendringslog*>(log);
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
    m_loebende.push_back({Indeks(tabel), id, AktueltBlik(), Art::Afhaenger, {}, {},
                          static_cast<std::uint32_t>(m_kolonner.size())});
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
    m_andre = AndreKoerer() || AndreUdenPlads(db) ? 1 : 0;
    // Alone now, but a program that ran since may have left entries this one's looks must be
    // checked against.
    if (m_andre == 0 && !m_ryddeligt)
        m_ryddeligt =
            Tal(db, "SELECT 1 FROM " + std::string(kAendringslog) + " LIMIT 1", {}, 0) != 0;
}

bool CAendringslog::AndreUdenPlads(CDaoDatabase& db)
{
    if (!m_programmer)
    {
        m_programmer = PrepareOwned(m_db, ("SELECT program, coalesce(vaert, ''), pid, start FROM "
                                           + kProgramTabel + " WHERE program <> ?")
                                              .c_str());
        if (!m_programmer)
            db.Throw(sqlite3_errcode(m_db));
    }
    sqlite3_stmt* stmt = m_programmer.get();
    std::vector<std::string> doede;
    bool andre = false;
    {
        CStatementReset nulstil(stmt);
        sqlite3_bind_text(stmt, 1, m_program.data(), static_cast<int>(m_program.size()),
                          SQLITE_STATIC);
        int rc;
        while ((rc = Step(stmt)) == SQLITE_ROW)
        {
            // A program of this host whose process is gone (or is another process now) ran
            // out without saying goodbye; one of another host cannot be proven gone.
            const bool doed = sqlite3_column_type(stmt, 2) != SQLITE_NULL && Tekst(stmt, 1) == Vaert()
                              && !Vaert().empty()
                              && StartTid(sqlite3_column_int64(stmt, 2))
                                     != sqlite3_column_int64(stmt, 3);
            if (doed)
                doede.push_back(Tekst(stmt, 0));
            else
                andre = true;
        }
        if (rc != SQLITE_DONE)
            db.Throw(rc, true);
    }
    for (const std::string& program : doede)
        Koer(db, "DELETE FROM " + kProgramTabel + " WHERE program = ?", {program});
    return andre;
}

void CAendringslog::Nulstil()
{
    m_skrevet = false;
    m_loebende.clear();
    m_kolonner.clear();
    m_kendte.clear();
    m_savepoints.clear();
    m_andre = -1;
}

void CAendringslog::RulletTilbage()
{
    Nulstil();
    // A removal of entries may have gone with it.
    m_ryddeligt = true;
}

void CAendringslog::TjekOgOptag(CDaoDatabase& db, bool optag, long long ny, long long graense)
{
    // The transaction's rows, each once, in the order first written; each with its events.
    struct Raekke
    {
        int tabel;
        long long id;
        std::uint32_t foerste;
        std::uint32_t sidste;
    };
    std::vector<Raekke> raekker;
    std::vector<std::uint32_t> naeste(m_loebende.size(), UINT32_MAX);
    {
        std::unordered_map<std::pair<int, long long>, std::uint32_t, RaekkeHash> plads;
        plads.reserve(m_loebende.size());
        for (std::uint32_t i = 0; i < m_loebende.size(); ++i)
        {
            const Beroert& b = m_loebende[i];
            const auto [fundet, ny_] =
                plads.try_emplace({b.tabel, b.id}, static_cast<std::uint32_t>(raekker.size()));
            if (ny_)
                raekker.push_back({b.tabel, b.id, i, i});
            else
            {
                Raekke& r = raekker[fundet->second];
                naeste[r.sidste] = i;
                r.sidste = i;
            }
        }
    }
    const std::string log = kAendringslog;
    if (!m_laes)
    {
        m_laes = PrepareOwned(m_db, ("SELECT program, pos, felter, coalesce(se, ''), "
                                     "coalesce(cpr, '') FROM " + log + " WHERE tabel = ? AND id = ?")
                                        .c_str());
        if (!m_laes)
            db.Throw(sqlite3_errcode(m_db));
    }
    if (optag && !m_indsaet)
    {
        m_indsaet = PrepareOwned(m_db, ("INSERT OR REPLACE INTO " + log
                                        + " (tabel, id, program, pos, se, cpr, felter) "
                                          "VALUES (?, ?, ?, ?, ?, ?, ?)")
                                           .c_str());
        if (!m_indsaet)
            db.Throw(sqlite3_errcode(m_db));
    }
    const auto harKolonne = [this](const Beroert& b, int kolonne) {
        const auto fra = m_kolonner.begin() + b.kolFra;
        return kolonne >= 0
               && std::binary_search(fra, fra + b.kolAntal, static_cast<std::uint16_t>(kolonne));
    };
    std::vector<AndenAendring> fundne;
    Felter egne;
    Felter andres;
    for (const Raekke& r : raekker)
    {
        bool tjek = false;
        bool skriver = false;
        const bool kendt = !m_kendte.empty() && m_kendte.count({r.tabel, r.id});
        for (std::uint32_t i = r.foerste; i != UINT32_MAX; i = naeste[i])
        {
            const Beroert& b = m_loebende[i];
            tjek = tjek || (b.art != Art::Ny && b.blik != Stand::kVedSkrivning && !kendt);
            skriver = skriver || b.art != Art::Afhaenger;
        }
        skriver = skriver && optag && fundne.empty();
        if (!tjek && !skriver)
            continue;
        const std::string& tabel = m_tabelnavne[static_cast<std::size_t>(r.tabel)];
        // The row's entries: one key lookup, this program's among them.
        sqlite3_stmt* stmt = m_laes.get();
        CStatementReset nulstil(stmt);
        sqlite3_bind_text(stmt, 1, tabel.data(), static_cast<int>(tabel.size()), SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 2, r.id);
        egne.clear();
        int rc;
        while ((rc = Step(stmt)) == SQLITE_ROW)
        {
            const auto* program = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            const auto* felter = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            if (program && m_program == program)
            {
                egne = LaesFelter(felter ? felter : "");
                continue;
            }
            if (!tjek)
                continue;
            const long long pos = sqlite3_column_int64(stmt, 1);
            bool laest = false;
            for (std::uint32_t i = r.foerste; i != UINT32_MAX; i = naeste[i])
            {
                const Beroert& b = m_loebende[i];
                // An entry at the look is what the look saw.
                if (b.art == Art::Ny || b.blik == Stand::kVedSkrivning || pos <= b.blik)
                    continue;
                bool afvis = b.art != Art::Rettet;
                if (!afvis)
                {
                    if (!laest)
                        andres = LaesFelter(felter ? felter : "");
                    laest = true;
                    for (const auto& [kolonne, p] : andres)
                        afvis = afvis || (p > b.blik && (kolonne == kHel || harKolonne(b, kolonne)));
                }
                if (afvis)
                {
                    AndenAendring a{tabel, Tekst(stmt, 3), Tekst(stmt, 4)};
                    if (std::find(fundne.begin(), fundne.end(), a) == fundne.end())
                        fundne.push_back(std::move(a));
                    break;
                }
            }
        }
        if (rc != SQLITE_DONE)
            db.Throw(rc, true);
        if (!skriver || !fundne.empty())
            continue;
        // This program's entry of the row, merged: each column at its newest change, none
        // that every running program's oldest look is past.
        std::erase_if(egne, [graense](const auto& f) { return f.second <= graense; });
        const Beroert* sidste = nullptr;
        bool aendret = false;
        for (std::uint32_t i = r.foerste; i != UINT32_MAX; i = naeste[i])
        {
            const Beroert& b = m_loebende[i];
            if (b.art == Art::Afhaenger)
                continue;
            sidste = &b;
            if (b.art != Art::Rettet)
            {
                egne.assign(1, {kHel, ny});
                aendret = true;
                continue;
            }
            for (std::uint32_t k = b.kolFra; k < b.kolFra + b.kolAntal; ++k)
            {
                const int kolonne = m_kolonner[k];
                const auto f = std::find_if(egne.begin(), egne.end(),
                                            [kolonne](const auto& e) { return e.first == kolonne; });
                if (f != egne.end())
                    f->second = ny;
                else if (egne.empty() || egne.front() != std::pair<int, long long>{kHel, ny})
                    egne.emplace_back(kolonne, ny);
                aendret = true;
            }
        }
        // An update that changed no value wrote nothing.
        if (!aendret || sidste == nullptr)
            continue;
        sqlite3_stmt* indsaet = m_indsaet.get();
        CStatementReset ryd(indsaet);
        const auto bind = [&db, indsaet](int i, const std::string& vaerdi, bool nullTilladt) {
            // An empty key is no key: NULL.
            const int rc2 = vaerdi.empty() && nullTilladt
                                ? sqlite3_bind_null(indsaet, i)
                                : sqlite3_bind_text(indsaet, i, vaerdi.data(),
                                                    static_cast<int>(vaerdi.size()), SQLITE_TRANSIENT);
            if (rc2 != SQLITE_OK)
                db.Throw(rc2);
        };
        bind(1, tabel, false);
        sqlite3_bind_int64(indsaet, 2, r.id);
        bind(3, m_program, false);
        sqlite3_bind_int64(indsaet, 4, ny);
        // Rows recorded while this program thought itself alone carry no keys: they count
        // for every employee and company.
        static const std::string ukendt = kUkendt;
        bind(5, m_andre == 1 ? sidste->se : ukendt, true);
        bind(6, m_andre == 1 ? sidste->cpr : ukendt, true);
        bind(7, SkrivFelter(egne), false);
        if (const int rc2 = Step(indsaet); rc2 != SQLITE_DONE)
            db.Throw(rc2);
    }
    if (!fundne.empty())
        throw CAndenArbejdsstation(std::move(fundne));
}

void CAendringslog::Ryd(CDaoDatabase& db, long long til, bool alene)
{
    const std::string log = kAendringslog;
    if (alene
        && Tal(db, "SELECT 1 FROM " + log + " WHERE pos > ? AND program <> ? LIMIT 1",
               {til, m_program}, 0)
               == 0)
    {
        // No look can reach any entry: the table is emptied as a whole (the engine's
        // truncate, which it does only while no hook is to hear of each row).
        sqlite3_preupdate_hook(m_db, nullptr, nullptr);
        const int rc = sqlite3_exec(m_db, ("DELETE FROM " + log).c_str(), nullptr, nullptr,
                                    nullptr);
        sqlite3_preupdate_hook(m_db, &CAendringslog::FoerSkrivning, this);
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
                     Tal(db, "SELECT pos FROM " + kStandTabel + " WHERE id = 1", {}, 0)),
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
    const long long stand = Tal(db, "SELECT pos FROM " + kStandTabel + " WHERE id = 1", {}, 0);
    bool skriver = false;
    for (const Beroert& b : m_loebende)
        skriver = skriver || b.art != Art::Afhaenger;
    if (m_andre == 0 || !skriver)
    {
        TjekOgOptag(db, false, 0, -1);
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
    TjekOgOptag(db, true, ny, graense);
    if (graense >= 0)
        Ryd(db, graense, false);
    Koer(db, "UPDATE " + kStandTabel + " SET pos = ? WHERE id = 1", {ny});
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
        Tal(db, "SELECT pos FROM " + kStandTabel + " WHERE id = 1", {}, 0);
    blikke->Set(pos);
    return Stand(pos, blikke);
}

namespace
{
/// The columns of the row that other programs changed after blik, from their entries of it
/// (one key lookup); kHel among them when one added or deleted the row after it.
std::set<int> AndresKolonner(CDaoDatabase& db, const Stand& blik, const std::string& tabel,
                             long long id)
{
    std::set<int> kolonner;
    sqlite3_stmt* stmt = db.Prepare("SELECT pos, felter FROM " + std::string(kAendringslog)
                                    + " WHERE tabel = ? AND id = ? AND program <> ?");
    CStatementReset nulstil(stmt);
    db.Bind(stmt, {tabel, id, db.Program()});
    int rc;
    while ((rc = Step(stmt)) == SQLITE_ROW)
    {
        if (sqlite3_column_int64(stmt, 0) <= blik.pos)
            continue;
        for (const auto& [kolonne, pos] : LaesFelter(Tekst(stmt, 1)))
            if (pos > blik.pos)
                kolonner.insert(kolonne);
    }
    if (rc != SQLITE_DONE)
        db.Throw(rc, true);
    return kolonner;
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
    std::vector<AndenAendring> fundne;
    std::set<std::tuple<long long, std::string, std::string, std::string>> ordnet;
    const std::string fra = std::string("SELECT pos, tabel, coalesce(se, ''), coalesce(cpr, '') FROM ")
                            + kAendringslog + " WHERE pos > ? AND program <> ? AND ";
    for (const Omfang& o : omfang)
    {
        std::string sql;
        Params params{stand.pos, db.Program()};
        if (!o.tabel.empty() && o.se.empty() && o.cpr.empty())
        {
            sql = fra + "tabel = ?";
            params.emplace_back(o.tabel);
        }
        else if (!o.cpr.empty())
        {
            // The employee's rows in the company, rows that know him by CPR number alone, and
            // rows whose keys were not known.
            sql = fra + "((se = ? AND cpr = ?) OR (se IS NULL AND cpr = ?) OR se = '*')";
            params.insert(params.end(), {o.se, o.cpr, o.cpr});
        }
        else
        {
            sql = fra + "(se = ? OR se = '*')";
            params.emplace_back(o.se);
        }
        if (!o.tabel.empty() && !(o.se.empty() && o.cpr.empty()))
        {
            sql += " AND tabel = ?";
            params.emplace_back(o.tabel);
        }
        sqlite3_stmt* stmt = db.Prepare(sql);
        CStatementReset nulstil(stmt);
        db.Bind(stmt, params);
        int rc;
        while ((rc = Step(stmt)) == SQLITE_ROW)
            ordnet.emplace(sqlite3_column_int64(stmt, 0), Tekst(stmt, 1), Tekst(stmt, 2),
                           Tekst(stmt, 3));
        if (rc != SQLITE_DONE)
            db.Throw(rc, true);
    }
    for (const auto& [pos, tabel, se, cpr] : ordnet)
    {
        AndenAendring a{tabel, se, cpr};
        if (std::find(fundne.begin(), fundne.end(), a) == fundne.end())
            fundne.push_back(std::move(a));
    }
    return fundne;
}

} // namespace platform::db
