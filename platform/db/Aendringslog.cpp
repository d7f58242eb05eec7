// The engine declares its hook before a row changes only when asked to; the library the
// program links is built with it.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1

#include "platform/db/Aendringslog.h"

#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoException.h"
#include "platform/db/SqliteErrors.h"
#include "platform/db/SqliteHandle.h"
#include "platform/db/StepFailure.h"
#include "platform/Text.h"

#include <sqlite3.h>

#include <algorithm>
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

bool ErSe(std::string_view navn)
{
    return text::EqualsNoCase(navn, "se_nr") || text::EqualsNoCase(navn, "senr");
}

bool ErCpr(std::string_view navn)
{
    return text::EqualsNoCase(navn, "cpr_nr") || text::EqualsNoCase(navn, "cprnr");
}

/// The engine's own tables and the layer's are no rows of the program.
bool Foelges(std::string_view tabel)
{
    const auto begynder = [tabel](std::string_view med) {
        return tabel.size() >= med.size() && text::EqualsNoCase(tabel.substr(0, med.size()), med);
    };
    return !tabel.empty() && !begynder("sqlite_") && !begynder("MSys");
}

/// A key column's value as text, valid while the hook runs: "" for none or NULL, kUkendt
/// when the engine could not give it.
std::string_view Felt(sqlite3* db, int (*hent)(sqlite3*, int, sqlite3_value**), int i)
{
    if (i < 0)
        return {};
    sqlite3_value* v = nullptr;
    if (hent(db, i, &v) != SQLITE_OK)
        return kUkendt;
    if (v == nullptr || sqlite3_value_type(v) == SQLITE_NULL)
        return {};
    const auto* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return t ? std::string_view(t, static_cast<std::size_t>(sqlite3_value_bytes(v)))
             : std::string_view();
}
} // namespace

std::size_t CAendringslog::PostHash::operator()(PostVisning p) const
{
    const std::hash<std::string_view> h;
    return h(p.tabel) ^ (h(p.se) * 31) ^ (h(p.cpr) * 131);
}

CAendringslog::CAendringslog(sqlite3* db, std::string program)
    : m_db(db), m_program(std::move(program))
{
    sqlite3_preupdate_hook(m_db, &CAendringslog::FoerSkrivning, this);
}

CAendringslog::~CAendringslog()
{
    sqlite3_preupdate_hook(m_db, nullptr, nullptr);
}

void CAendringslog::Opret()
{
    // Read first: a file that has the table needs no write lock to be opened.
    bool findes = false;
    {
        const SqliteStatement stmt = PrepareOwned(
            m_db, (std::string("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = '")
                   + kAendringslog + "'")
                      .c_str());
        findes = stmt && sqlite3_step(stmt.get()) == SQLITE_ROW;
    }
    if (findes)
        return;
    // The positions keep growing after entries are removed (Skriv places the first entry
    // after a removal above every entry removed), so that a screen that read before a removal
    // still finds every later entry after its position. One index serves the questions about
    // an employee or a company; a question about a table reads the entries after its position,
    // which are the ones made since the screen read. Each index costs every writing
    // transaction a page more.
    const std::string sql = std::string("CREATE TABLE IF NOT EXISTS ") + kAendringslog
                            + " (pos INTEGER PRIMARY KEY, program TEXT NOT NULL, "
                              "tabel TEXT NOT NULL, se TEXT, cpr TEXT);"
                              "CREATE INDEX IF NOT EXISTS MSysAendringerNoegle ON "
                            + kAendringslog + " (se, cpr, pos);";
    const int rc = sqlite3_exec(m_db, ("BEGIN IMMEDIATE;" + sql + "COMMIT").c_str(), nullptr,
                                nullptr, nullptr);
    if (rc != SQLITE_OK)
    {
        const int fejl = sqlite3_extended_errcode(m_db);
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw CDaoException(fejl == SQLITE_BUSY ? jet::kLocked : jet::kGeneral,
                            std::string("The record of changes could not be made: ")
                                + sqlite3_errstr(fejl));
    }
}

void CAendringslog::LaesNoegler()
{
    m_noegler.clear();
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

void CAendringslog::KendTabel(std::string_view tabel)
{
    if (m_noegler.find(tabel) != m_noegler.end() || !Foelges(tabel))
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
    if (n.antal > 0)
        m_noegler.emplace(std::string(tabel), n);
}

CAendringslog::NoegleKolonner CAendringslog::Kolonner(std::string_view tabel)
{
    KendTabel(tabel);
    const auto n = m_noegler.find(tabel);
    if (n == m_noegler.end())
        return {};
    return {n->second.se, n->second.cpr};
}

void CAendringslog::GlemTabel(std::string_view tabel)
{
    if (const auto n = m_noegler.find(tabel); n != m_noegler.end())
        m_noegler.erase(n);
}

void CAendringslog::Tilfoej(PostVisning post)
{
    // A transaction's rows mostly follow one another under the same keys.
    if (!m_loebende.empty() && PostVisning(m_loebende.back()) == post)
        return;
    if (m_kendte.find(post) != m_kendte.end())
        return;
    Post ny{std::string(post.tabel), std::string(post.se), std::string(post.cpr)};
    m_kendte.insert(ny);
    m_loebende.push_back(std::move(ny));
}

void CAendringslog::FoerSkrivning(void* log, sqlite3* db, int op, const char* dbNavn,
                                  const char* tabel, long long, long long)
{
    auto& self = *static_cast<CAendringslog*>(log);
    if (tabel == nullptr || (dbNavn && std::string_view(dbNavn) == "temp"))
        return;
    // Only followed tables' keys are known: the set answers for most rows at once.
    const auto noegler = self.m_noegler.find(std::string_view(tabel));
    if (noegler == self.m_noegler.end() && !Foelges(tabel))
        return;
    if (noegler == self.m_noegler.end() || sqlite3_preupdate_count(db) < noegler->second.antal)
    {
        // A table whose columns are not known: the entry counts for every employee and
        // company.
        self.Tilfoej({tabel, kUkendt, kUkendt});
        return;
    }
    const auto& n = noegler->second;
    if (op != SQLITE_INSERT)
        self.Tilfoej({tabel, Felt(db, &sqlite3_preupdate_old, n.se),
                      Felt(db, &sqlite3_preupdate_old, n.cpr)});
    if (op != SQLITE_DELETE)
        self.Tilfoej({tabel, Felt(db, &sqlite3_preupdate_new, n.se),
                      Felt(db, &sqlite3_preupdate_new, n.cpr)});
}

void CAendringslog::TilbageTil(std::size_t maerke)
{
    if (maerke >= m_loebende.size())
        return;
    for (std::size_t i = maerke; i < m_loebende.size(); ++i)
        m_kendte.erase(m_loebende[i]);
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

void CAendringslog::RulletTilbage()
{
    m_loebende.clear();
    m_kendte.clear();
    m_savepoints.clear();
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
    // The layer's own statements, run past Run: the record is no write of a change.
    const auto koer = [&db](const std::string& sql, const Params& params) {
        sqlite3_stmt* stmt = db.Prepare(sql);
        CStatementReset nulstil(stmt);
        db.Bind(stmt, params);
        const int rc = Step(stmt);
        if (rc != SQLITE_DONE)
            db.Throw(rc);
    };
    // The removal waits for a commit that writes entries, whose first entry then keeps the
    // positions growing.
    if (m_loebende.empty())
        return;
    // The first entry's position when entries were removed (0: the engine's next).
    long long foerste = 0;
    if (m_ryddeTil >= 0)
    {
        foerste = LaesStand(db).pos + 1;
        const std::string log = kAendringslog;
        if (m_ryddeAlt)
            koer("DELETE FROM " + log + " WHERE pos <= ?", {m_ryddeTil});
        else
        {
            koer("DELETE FROM " + log + " WHERE pos <= ? AND program = ?", {m_ryddeTil, m_program});
            koer("DELETE FROM " + log + " WHERE pos <= ? AND pos NOT IN (SELECT max(pos) FROM " + log
                     + " GROUP BY tabel, se, cpr)",
                 {m_ryddeTil});
        }
        m_ryddeTil = -1;
    }
    const std::vector<Post> poster = std::move(m_loebende);
    RulletTilbage();
    // One statement serves every entry: prepared once, its program bound once per commit.
    if (!m_indsaet)
    {
        m_indsaet = PrepareOwned(m_db, (std::string("INSERT INTO ") + kAendringslog
                                        + " (pos, program, tabel, se, cpr) VALUES (?, ?, ?, ?, ?)")
                                           .c_str());
        if (!m_indsaet)
            db.Throw(sqlite3_errcode(m_db));
    }
    sqlite3_stmt* stmt = m_indsaet.get();
    // The texts are bound where they lie: the bindings go before the entries do.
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
        const int rc = vaerdi.empty() && i > 3
                           ? sqlite3_bind_null(stmt, i)
                           : sqlite3_bind_text(stmt, i, vaerdi.data(),
                                               static_cast<int>(vaerdi.size()), SQLITE_STATIC);
        if (rc != SQLITE_OK)
            db.Throw(rc);
    };
    bind(2, m_program);
    for (const Post& p : poster)
    {
        const int pos = foerste != 0 ? sqlite3_bind_int64(stmt, 1, std::exchange(foerste, 0))
                                     : sqlite3_bind_null(stmt, 1);
        if (pos != SQLITE_OK)
            db.Throw(pos);
        bind(3, p.tabel);
        bind(4, p.se);
        bind(5, p.cpr);
        const int rc = Step(stmt);
        if (rc != SQLITE_DONE)
            db.Throw(rc);
        sqlite3_reset(stmt);
    }
}

Stand LaesStand(CDaoDatabase& db)
{
    sqlite3_stmt* stmt =
        db.Prepare(std::string("SELECT coalesce(max(pos), 0) FROM ") + kAendringslog);
    CStatementReset nulstil(stmt);
    const int rc = Step(stmt);
    if (rc != SQLITE_ROW)
        db.Throw(rc, true);
    return {sqlite3_column_int64(stmt, 0)};
}

bool KunEgne(CDaoDatabase& db, const std::vector<Omfang>& omfang)
{
    return !AndreHarAendret(db, {db.AabnetVed()}, omfang);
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
            // rows of tables whose keys were not known.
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
        {
            const auto tekst = [stmt](int i) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                return std::string(t ? t : "");
            };
            ordnet.emplace(sqlite3_column_int64(stmt, 0), tekst(1), tekst(2), tekst(3));
        }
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
