#pragma once

#include "platform/CUniqueFd.h"
#include "platform/db/CDaoException.h"
#include "platform/db/CVariant.h"
#include "platform/db/SqliteHandle.h"
#include "platform/db/Stand.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db
{

class CDaoDatabase;

/// The record of who wrote which row, kept in the file beside the program's tables, and the
/// check every commit makes against it: first writer wins.
///
/// - While another program runs on the file, every committed writing transaction stores one
///   entry at the next position of the file's count of changes: each row it inserted, updated
///   or deleted, with the columns it changed (an added or deleted row counts as every column).
///   Each program reads the others' entries once, in order, into memory.
/// - A screen reads where the count stands (LaesStand: its look) with what it shows, and
///   the change it stores runs under that look (CAendring with the look). Before its commit
///   the layer looks up every row the transaction updates or deletes, and every row it says
///   it depends on (Afhaenger), by its key among the others' changes read: a column both this change and another running
///   program changed after the look, or a row this change deletes or depends on and another
///   wrote after it, or a row another added or deleted after it, refuses the whole change
///   (CAndenArbejdsstation, nothing committed). An entry at the look is no change after it.
///   This program's own stores never count. A row added by another under what a change
///   deletes is deleted by it, and so refuses it too.
/// - A merge that writes values computed again from the merged row (pay amounts, totals),
///   which another program may have changed too, says so with Kendt: the row is then its own
///   check's.
/// - The record keeps only what a running program's look can reach: every program publishes
///   its oldest look in its place in the users file (or, without a place, in the file, with
///   its host, process id and the process's start time, so that a later program on the same
///   host removes it once the process is gone), and entries at or before every program's
///   oldest look are removed. A read transaction holds the look this program last saw from
///   its start, so a look read in it finds what it needs. A program alone on the file writes
///   no entries.

/// What a question is about.
struct Omfang
{
    /// An employee: his rows in the company, and rows of tables that know him by CPR number
    /// alone.
    static Omfang Ansat(std::string seNr, std::string cprNr)
    {
        return {std::move(seNr), std::move(cprNr), {}};
    }
    /// A company: every row under its SE number, its employees' included.
    static Omfang Firma(std::string seNr) { return {std::move(seNr), {}, {}}; }
    /// A table, whatever its rows' keys.
    static Omfang Tabel(std::string navn) { return {{}, {}, std::move(navn)}; }
    /// The employee's or the company's rows of one table alone.
    Omfang I(std::string navn) const { return {se, cpr, std::move(navn)}; }

    std::string se;
    std::string cpr;
    std::string tabel;
};

/// A row another running program wrote: its table and its keys as they were written ("" where
/// the table has no such key, "*" where they could not be read).
struct AndenAendring
{
    std::string tabel;
    std::string se;
    std::string cpr;

    bool operator==(const AndenAendring&) const = default;
};

/// A change refused at its commit: rows it updates, deletes or depends on were written by
/// another running program after the change's look. Nothing of it was committed.
class CAndenArbejdsstation : public CDaoException
{
public:
    explicit CAndenArbejdsstation(std::vector<AndenAendring> aendringer);
    const std::vector<AndenAendring>& Aendringer() const { return m_aendringer; }

private:
    std::vector<AndenAendring> m_aendringer;
};

/// Where the count of changes stands now: the look of a screen. Read it in the same read as
/// what the screen shows (or before it): a change committed between the two then counts,
/// never the other way round. The record keeps what a check against it needs for as long as
/// the returned look (or a copy of it) lives.
Stand LaesStand(CDaoDatabase& db);

/// Inside the caller's write transaction: the rows another running program wrote under any of
/// omfang since stand, each once, in the order written. For a command that names what
/// changed; the check itself is the layer's at the commit.
std::vector<AndenAendring> AndresAendringer(CDaoDatabase& db, Stand stand,
                                            const std::vector<Omfang>& omfang);

/// The same, asked as yes or no.
inline bool AndreHarAendret(CDaoDatabase& db, Stand stand, const std::vector<Omfang>& omfang)
{
    return !AndresAendringer(db, stand, omfang).empty();
}

/// Inside the caller's write transaction: whether another running program wrote the row
/// (the table's row id) after blik.
bool AndenSkrevRaekke(CDaoDatabase& db, const Stand& blik, const std::string& tabel,
                      long long id);

/// Inside the caller's write transaction: the columns of the row (the table's row id) that
/// another running program changed after blik, by name; every column when another program
/// added or deleted the row after blik; none when no other program wrote it since.
std::vector<std::string> AndreFelter(CDaoDatabase& db, const Stand& blik, const std::string& tabel,
                                     long long id);

/// Inside the caller's write transaction: the change depends on the row as its look saw it
/// (the period a line is written into, the report a request belongs to): the commit checks
/// it as a row the change writes.
void Afhaenger(CDaoDatabase& db, const std::string& tabel, long long id);
/// The same for every row of tabel that betingelse (SQLite SQL, "" for all) selects.
void Afhaenger(CDaoDatabase& db, const std::string& tabel, const std::string& betingelse,
               const Params& params);

/// Inside the caller's write transaction: the row was read again in it and merged field by
/// field by the caller, who refuses a field both changed itself; the commit does not refuse
/// it.
void Kendt(CDaoDatabase& db, const std::string& tabel, long long id);

/// The record's tables, hidden from the program's table lists.
inline constexpr const char* kAendringslog = "MSysAendringer";

/// The looks a program's screens keep, and the oldest of them published for the others.
class CLevendeBlikke
{
public:
    using Offentliggoer = std::function<void(long long)>;
    void SaetOffentliggoer(Offentliggoer offentliggoer);
    void Tilfoej(long long pos);
    void Fjern(long long pos) noexcept;
    /// The oldest look kept; Stand::kVedSkrivning when none is.
    long long Aeldste() const;
    /// The last position this program saw the count at.
    long long SidstSet() const;
    void Set(long long pos);

private:
    void Offentliggoer_(std::unique_lock<std::mutex>& laas);
    mutable std::mutex m_mutex;
    std::multiset<long long> m_levende;
    long long m_offentlig = -2;
    long long m_sidstSet = 0;
    Offentliggoer m_offentliggoer;
};

/// For CDaoDatabase: the rows of one connection's running transaction, gathered by the
/// engine's hook before each row changes, checked and recorded just before the commit.
class CAendringslog
{
public:
    /// usersFile: the file beside the database in which each running program holds a place
    /// ("" when there is none).
    CAendringslog(sqlite3* db, std::string program, std::shared_ptr<CLevendeBlikke> blikke,
                  const std::string& usersFile);
    ~CAendringslog();
    CAendringslog(const CAendringslog&) = delete;
    CAendringslog& operator=(const CAendringslog&) = delete;

    /// Makes the record's tables when the file has none (or an older form of them), and makes
    /// this program known to the others.
    void Opret();
    /// Says goodbye: the program's entry among those without a place goes. Never throws.
    void Afmeld() noexcept;
    /// Reads which columns of each table hold the keys (again after a change of the schema).
    void LaesNoegler();
    /// Reads a table's key columns when they are not known yet.
    void KendTabel(std::string_view tabel);
    /// Forgets a table's key columns (its definition changed).
    void GlemTabel(std::string_view tabel);

    /// Where the running transaction (or statement) stands, for undoing what failed.
    std::size_t Maerke() const { return m_loebende.size(); }
    /// The rows after maerke were undone by the engine.
    void TilbageTil(std::size_t maerke);
    void Savepoint() { m_savepoints.push_back(Maerke()); }
    void SavepointSlippet();
    void SavepointRulletTilbage();
    /// A writing transaction began (under the write lock): whether other programs run.
    void Begyndt(CDaoDatabase& db);
    /// The whole transaction was rolled back.
    void RulletTilbage();
    bool HarLoebende() const { return !m_loebende.empty(); }

    /// Checks the running transaction's rows against their looks and records them; called
    /// inside it, just before its commit. Throws CAndenArbejdsstation for a row another
    /// program wrote after its look, the engine's failure through CDaoDatabase::Throw.
    void Skriv(CDaoDatabase& db);

    void Afhaenger(std::string_view tabel, long long id);
    void Kendt(std::string_view tabel, long long id);
    /// Inside a transaction of a program alone on the file (compaction): removes every entry
    /// no look of this program can reach.
    void RydAlene(CDaoDatabase& db);

    /// The columns of the row that other programs changed after blik (kHel: added or
    /// deleted it).
    std::set<int> AndresKolonner(CDaoDatabase& db, long long blik, std::string_view tabel,
                                 long long id);
    /// The rows under omfang other programs wrote after stand.
    std::vector<AndenAendring> AndresAendringer(CDaoDatabase& db, long long stand,
                                                const std::vector<Omfang>& omfang);

    const std::string& Program() const { return m_program; }
    const std::shared_ptr<CLevendeBlikke>& Blikke() const { return m_blikke; }

    /// A read transaction begins: until it ends, the look this program last saw is held, so
    /// that its snapshot (which begins at its first read, at least as new) finds every entry
    /// a look read in it needs.
    void LaesningBegynder();
    void LaesningSlutter() noexcept;

private:
    enum class Art : std::uint8_t
    {
        Ny,
        Rettet,
        Slettet,
        Afhaenger
    };
    struct Beroert
    {
        int tabel;
        long long id;
        long long blik;
        Art art;
        /// The columns an update changed: m_kolonner[kolFra, kolFra + kolAntal).
        std::uint32_t kolFra = 0;
        std::uint32_t kolAntal = 0;
        /// The row's keys as written: SE number then CPR number, in m_noegleTekst from
        /// tekstFra.
        std::uint32_t tekstFra = 0;
        std::uint32_t seLaengde = 0;
        std::uint32_t cprLaengde = 0;
    };
    std::string_view Se(const Beroert& b) const
    {
        return std::string_view(m_noegleTekst).substr(b.tekstFra, b.seLaengde);
    }
    std::string_view Cpr(const Beroert& b) const
    {
        return std::string_view(m_noegleTekst).substr(b.tekstFra + b.seLaengde, b.cprLaengde);
    }
    struct Noegler
    {
        int antal = 0;
        int se = -1;
        int cpr = -1;
        int indeks = -1;
    };
    struct NavnHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view navn) const
        {
            return std::hash<std::string_view>()(navn);
        }
    };
    struct RaekkeHash
    {
        std::size_t operator()(const std::pair<int, long long>& r) const
        {
            return std::hash<long long>()(r.second) * 31 + static_cast<std::size_t>(r.first);
        }
    };

    /// What the other programs changed of a row, from their entries read so far: each
    /// column (kHel for the row as a whole) with the position of each program's newest
    /// change of it, and the row's keys as last written.
    struct AndenFelt
    {
        int program;
        int kolonne;
        long long pos;
    };
    struct AndenRaekke
    {
        std::string se;
        std::string cpr;
        std::vector<AndenFelt> felter;
    };
    const AndenRaekke* Andres(int tabel, long long id) const;

    /// Turns the engine's hook before each row's change on or off.
    void Lyt(bool lyt);
    /// Forgets the transaction's rows (committed or not).
    void Nulstil();
    static void FoerSkrivning(void* log, sqlite3* db, int op, const char* dbNavn,
                              const char* tabel, long long id, long long nytId);
    /// The engine's hooks at the end of a statement that wrote outside a transaction.
    static int VedCommit(void* log);
    static void VedRollback(void* log);
    int Indeks(std::string_view tabel);
    /// Whether another program runs on the file (or may: a file system without the users
    /// file's locks).
    bool AndreKoerer();
    /// Whether another program without a place runs; removes the entries of those on this
    /// host whose process is gone. Inside a writing transaction.
    bool AndreUdenPlads(CDaoDatabase& db);
    /// The oldest look of every program running on the file, this one's included.
    long long AeldsteBlik(CDaoDatabase& db);
    /// Whether another program holds a place in the users file (or may: no such locks), and
    /// the oldest look published in those places (-1 when they cannot be read).
    bool AndresPladser(long long& aeldste);
    void TagPlads();
    void Offentliggoer(long long pos);
    void Ryd(CDaoDatabase& db, long long til, bool alene);
    /// Checks the transaction's rows against the others' entries (a lookup in memory per
    /// row) and records this program's as one entry after stand, the count; optag: whether to
    /// record. Whether an entry was written.
    bool TjekOgOptag(CDaoDatabase& db, bool optag, long long ny);
    /// Reads the others' entries written since the last read into m_andres.
    void LaesAndres(CDaoDatabase& db);
    void GlemAndres();

    sqlite3* m_db;
    std::string m_program;
    std::unordered_map<std::string, Noegler, NavnHash, std::equal_to<>> m_noegler;
    std::vector<std::string> m_tabelnavne;
    /// The rows of the running transaction, in their order.
    std::vector<Beroert> m_loebende;
    std::vector<std::uint16_t> m_kolonner;
    std::string m_noegleTekst;
    std::unordered_set<std::pair<int, long long>, RaekkeHash> m_kendte;
    std::vector<std::size_t> m_savepoints;
    /// Whether another program ran when the transaction began (-1: not known yet).
    int m_andre = -1;
    /// The transaction changed a row of the program's tables.
    bool m_skrevet = false;
    /// A statement outside a transaction (on the engine's handle, past the layer) changed a
    /// row: the engine commits it alone, before the record could take its entries.
    bool m_udenfor = false;
    SqliteStatement m_indsaet;
    SqliteStatement m_nye;
    /// The other programs' entries read so far, by row; the position read to.
    std::unordered_map<std::pair<int, long long>, AndenRaekke, RaekkeHash> m_andres;
    std::unordered_map<std::string, int> m_programIndeks;
    long long m_laestTil = 0;
    /// The file's data version when this connection last began writing, and whether no other
    /// connection committed between then and the running transaction's begin.
    unsigned int m_version = 0;
    bool m_versionKendt = false;
    bool m_uaendret = false;
    /// What this connection knows of the file while no other connection commits: the count
    /// of changes, and that no program without a place is registered.
    long long m_stand = 0;
    bool m_standKendt = false;
    bool m_ingenUdenPlads = false;
    /// The engine's hook before each row's change is on.
    bool m_lytter = true;
    /// The oldest look of the running programs with a place, as read in this transaction.
    bool m_pladserLaest = false;
    long long m_pladsernesBlik = Stand::kVedSkrivning;
    /// The oldest look of the running programs without a place, as read in this transaction.
    bool m_udenPladsLaest = false;
    long long m_udenPladsBlik = Stand::kVedSkrivning;
    /// Kept between transactions so that a large one allocates once.
    std::vector<std::tuple<int, long long, std::uint32_t>> m_orden;
    std::vector<std::uint32_t> m_naeste;
    std::string m_raekkerData;
    std::string m_data;
    /// Where this program last removed entries up to.
    long long m_ryddetTil = -1;
    std::size_t m_andreFelter = 0;
    std::size_t m_felterEfterRyd = 0;
    SqliteStatement m_programmer;
    /// The program's place in the users file, held by a lock of its own.
    platform::file::CUniqueFd m_pladsFd;
    long long m_plads = -1;
    /// Known in the file's table of programs without a place.
    bool m_registreret = false;
    /// Entries may be left that no running program needs.
    bool m_ryddeligt = true;
    std::shared_ptr<CLevendeBlikke> m_blikke;
    /// Held while a read transaction runs.
    Stand m_laesning;
};

} // namespace platform::db
