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
#include <cstring>
#include <functional>
#include <set>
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
    bool findes = false;
    {
        const SqliteStatement stmt = PrepareOwned(
            m_db, ("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '" + kStandTabel
                   + "'")
                      .c_str());
        findes = stmt && sqlite3_step(stmt.get()) == SQLITE_ROW;
    }
    TagPlads();
    if (findes && m_plads >= 0)
        return;
    // One entry per row and program, replaced at each write of that program (so that a
    // program's store after another's keeps the other's known); the positions of the count keep growing
    // (the count is its own row, never lowered), so that a look taken before entries were
    // removed still finds every later write. An older form of the record (one entry per key
    // and commit) is replaced.
    const std::string log = kAendringslog;
    std::string sql = "BEGIN IMMEDIATE;";
    if (!findes)
        sql += "DROP TABLE IF EXISTS " + log + ";"
               "CREATE TABLE " + log + " (tabel TEXT NOT NULL, id INTEGER NOT NULL, "
               "program TEXT NOT NULL, pos INTEGER NOT NULL, se TEXT, cpr TEXT, "
               "PRIMARY KEY (tabel, id, program)) WITHOUT ROWID;"
               "CREATE INDEX " + log + "Pos ON " + log + " (pos);"
               "CREATE INDEX " + log + "Noegle ON " + log + " (se, cpr, pos);"
               "CREATE TABLE IF NOT EXISTS " + kStandTabel
               + " (id INTEGER PRIMARY KEY, pos INTEGER NOT NULL);"
                 "INSERT OR IGNORE INTO " + kStandTabel + " VALUES (1, 0);"
                 "CREATE TABLE IF NOT EXISTS " + kProgramTabel
               + " (program TEXT PRIMARY KEY, blik INTEGER);";
    // A program without a place in the users file is known by its entry in the file.
    if (m_plads < 0)
        sql += "INSERT OR REPLACE INTO " + kProgramTabel + " (program, blik) VALUES ('"
               + m_program + "', (SELECT pos FROM " + kStandTabel + " WHERE id = 1));";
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
    if (op == SQLITE_DELETE || (op == SQLITE_UPDATE && id != nytId))
        self.m_loebende.push_back({t, id, blik, Art::Slettet,
                                   noegle(&sqlite3_preupdate_old, n.se),
                                   noegle(&sqlite3_preupdate_old, n.cpr)});
    else if (op == SQLITE_UPDATE)
        self.m_loebende.push_back({t, id, blik, Art::Rettet,
                                   noegle(&sqlite3_preupdate_new, n.se),
                                   noegle(&sqlite3_preupdate_new, n.cpr)});
    if (op == SQLITE_INSERT || (op == SQLITE_UPDATE && id != nytId))
        self.m_loebende.push_back({t, nytId, blik, Art::Ny, noegle(&sqlite3_preupdate_new, n.se),
                                   noegle(&sqlite3_preupdate_new, n.cpr)});
}

int CAendringslog::VedCommit(void* log)
{
    auto& self = *static_cast<CAendringslog*>(log);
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
    if (!self.m_udenfor)
        return;
    self.m_udenfor = false;
    self.Nulstil();
}

void CAendringslog::Afhaenger(std::string_view tabel, long long id)
{
    m_loebende.push_back({Indeks(tabel), id, AktueltBlik(), Art::Afhaenger, {}, {}});
}

void CAendringslog::Kendt(std::string_view tabel, long long id)
{
    m_kendte.emplace(Indeks(tabel), id);
}

void CAendringslog::TilbageTil(std::size_t maerke)
{
    if (maerke < m_loebende.size())
        m_loebende.resize(maerke);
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
    m_andre = AndreKoerer()
                      || Tal(db, "SELECT 1 FROM " + kProgramTabel + " WHERE program <> ? LIMIT 1",
                             {m_program}, 0) != 0
                  ? 1
                  : 0;
    // Alone now, but a program that ran since may have left entries this one's looks must be
    // checked against.
    if (m_andre == 0 && !m_ryddeligt)
        m_ryddeligt =
            Tal(db, "SELECT 1 FROM " + std::string(kAendringslog) + " LIMIT 1", {}, 0) != 0;
}

void CAendringslog::Nulstil()
{
    m_skrevet = false;
    m_loebende.clear();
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

void CAendringslog::Tjek(CDaoDatabase& db)
{
    long long foerste = Stand::kVedSkrivning;
    for (const Beroert& b : m_loebende)
        if (b.art != Art::Ny && b.blik < foerste)
            foerste = b.blik;
    if (foerste == Stand::kVedSkrivning)
        return;
    const std::string log = kAendringslog;
    // Most commits find no entry of another program after their look.
    if (Tal(db, "SELECT 1 FROM " + log + " WHERE pos > ? AND program <> ? LIMIT 1",
            {foerste, m_program}, 0) == 0)
        return;
    if (!m_laes)
    {
        m_laes = PrepareOwned(m_db, ("SELECT program, pos, coalesce(se, ''), coalesce(cpr, '') "
                                     "FROM " + log + " WHERE tabel = ? AND id = ? AND program <> ? "
                                     "ORDER BY pos DESC LIMIT 1")
                                        .c_str());
        if (!m_laes)
            db.Throw(sqlite3_errcode(m_db));
    }
    sqlite3_stmt* stmt = m_laes.get();
    std::vector<AndenAendring> fundne;
    std::set<std::pair<int, long long>> set;
    for (const Beroert& b : m_loebende)
    {
        if (b.art == Art::Ny || b.blik == Stand::kVedSkrivning
            || m_kendte.count({b.tabel, b.id}) || !set.emplace(b.tabel, b.id).second)
            continue;
        CStatementReset nulstil(stmt);
        const std::string& tabel = m_tabelnavne[static_cast<std::size_t>(b.tabel)];
        sqlite3_bind_text(stmt, 1, tabel.data(), static_cast<int>(tabel.size()), SQLITE_STATIC);
        sqlite3_bind_int64(stmt, 2, b.id);
        sqlite3_bind_text(stmt, 3, m_program.data(), static_cast<int>(m_program.size()),
                          SQLITE_STATIC);
        const int rc = Step(stmt);
        if (rc == SQLITE_ROW)
        {
            if (sqlite3_column_int64(stmt, 1) > b.blik)
            {
                AndenAendring a{tabel, Tekst(stmt, 2), Tekst(stmt, 3)};
                if (std::find(fundne.begin(), fundne.end(), a) == fundne.end())
                    fundne.push_back(std::move(a));
            }
        }
        else if (rc != SQLITE_DONE)
            db.Throw(rc, true);
    }
    if (!fundne.empty())
        throw CAndenArbejdsstation(std::move(fundne));
}

void CAendringslog::Ryd(CDaoDatabase& db, long long til, bool alene)
{
    const std::string log = kAendringslog;
    if (alene)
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

    Tjek(db);
    if (!m_skrevet && m_loebende.empty())
        return;
    if (m_andre < 0)
        Begyndt(db);
    const long long stand = Tal(db, "SELECT pos FROM " + kStandTabel + " WHERE id = 1", {}, 0);
    if (m_andre == 0)
    {
        // Nobody else runs: what no look of this program can reach goes.
        if (m_ryddeligt)
            Ryd(db, std::min(m_blikke->Aeldste(), stand), true);
        return;
    }
    m_ryddeligt = true;
    bool skriver = false;
    for (const Beroert& b : m_loebende)
        skriver = skriver || b.art != Art::Afhaenger;
    if (!skriver)
        return;
    const long long ny = stand + 1;
    // What every running program's oldest look is past: no check can reach it.
    const long long aeldste = AeldsteBlik(db);
    if (aeldste >= 0)
        Ryd(db, std::min(aeldste, stand), false);
    if (!m_indsaet)
    {
        m_indsaet = PrepareOwned(m_db, ("INSERT OR REPLACE INTO " + std::string(kAendringslog)
                                        + " (tabel, id, program, pos, se, cpr) "
                                          "VALUES (?, ?, ?, ?, ?, ?)")
                                           .c_str());
        if (!m_indsaet)
            db.Throw(sqlite3_errcode(m_db));
    }
    sqlite3_stmt* stmt = m_indsaet.get();
    struct CRyd
    {
        sqlite3_stmt* stmt;
        ~CRyd()
        {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
    } ryd{stmt};
    const auto bind = [&db, stmt](int i, const std::string& vaerdi) {
        // An empty key is no key: NULL.
        const int rc = vaerdi.empty() && i > 4
                           ? sqlite3_bind_null(stmt, i)
                           : sqlite3_bind_text(stmt, i, vaerdi.data(),
                                               static_cast<int>(vaerdi.size()), SQLITE_STATIC);
        if (rc != SQLITE_OK)
            db.Throw(rc);
    };
    bind(3, m_program);
    if (const int rc = sqlite3_bind_int64(stmt, 4, ny); rc != SQLITE_OK)
        db.Throw(rc);
    for (const Beroert& b : m_loebende)
    {
        if (b.art == Art::Afhaenger)
            continue;
        bind(1, m_tabelnavne[static_cast<std::size_t>(b.tabel)]);
        if (const int rc = sqlite3_bind_int64(stmt, 2, b.id); rc != SQLITE_OK)
            db.Throw(rc);
        // Rows recorded while this program thought itself alone carry no keys: they count
        // for every employee and company.
        static const std::string ukendt = kUkendt;
        bind(5, m_andre == 1 ? b.se : ukendt);
        bind(6, m_andre == 1 ? b.cpr : ukendt);
        const int rc = Step(stmt);
        if (rc != SQLITE_DONE)
            db.Throw(rc);
        sqlite3_reset(stmt);
    }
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

bool AndenSkrevRaekke(CDaoDatabase& db, const Stand& blik, const std::string& tabel, long long id)
{
    return Tal(db,
               "SELECT 1 FROM " + std::string(kAendringslog)
                   + " WHERE tabel = ? AND id = ? AND program <> ? AND pos > ?",
               {tabel, id, db.Program(), blik.pos}, 0)
           != 0;
}

std::vector<std::string> AndreFelter(CDaoDatabase& db, const Stand& blik, const std::string& tabel,
                                     long long id)
{
    std::vector<std::string> felter;
    if (!AndenSkrevRaekke(db, blik, tabel, id))
        return felter;
    sqlite3_stmt* stmt = db.Prepare("SELECT name FROM pragma_table_info(?)");
    CStatementReset nulstil(stmt);
    db.Bind(stmt, {tabel});
    int rc;
    while ((rc = Step(stmt)) == SQLITE_ROW)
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
