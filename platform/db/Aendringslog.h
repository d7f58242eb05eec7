#pragma once

#include "platform/db/SqliteHandle.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db
{

class CDaoDatabase;

/// The record of who changed what, kept in the file beside the program's tables: each
/// committed writing transaction adds, in the same transaction, one entry for every employee
/// (SE and CPR number), company (SE number) and table without those keys that its rows
/// touched, with the running program that made it. A screen reads where the record stood
/// (LaesStand) with what it shows; a command on what it showed asks, inside its write
/// transaction, whether another running program changed anything under it since
/// (AndresAendringer). This program's own stores never count.
///
/// A table is keyed by its columns' names: se_nr or senr is the SE number, cpr_nr or cprnr
/// the CPR number; a new table is covered without being listed anywhere.

/// Where the record stood when a screen read: every entry after it was made later.
struct Stand
{
    /// The last position read; -1 when nothing was read (every entry counts).
    long long pos = -1;

    bool operator==(const Stand&) const = default;
};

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

/// One entry another running program made: the table and the keys of the rows touched
/// ("" where the table has no such key).
struct AndenAendring
{
    std::string tabel;
    std::string se;
    std::string cpr;

    bool operator==(const AndenAendring&) const = default;
};

/// Where the record stands now. Read it in the same read as what the screen shows (or
/// before it): a change committed between the two then counts, never the other way round.
Stand LaesStand(CDaoDatabase& db);

/// The one question, asked inside the caller's write transaction: what another running
/// program changed under any of omfang since stand, each entry once, in the order made.
/// Empty when nothing did: what is stored now is what the user saw with this program's own
/// stores since.
std::vector<AndenAendring> AndresAendringer(CDaoDatabase& db, Stand stand,
                                            const std::vector<Omfang>& omfang);

/// The same, asked as yes or no.
inline bool AndreHarAendret(CDaoDatabase& db, Stand stand, const std::vector<Omfang>& omfang)
{
    return !AndresAendringer(db, stand, omfang).empty();
}

/// The question for a screen that keeps no position of its read: whether every change under
/// omfang since this program opened the file is its own. Every screen read after the open,
/// so a row that differs from what one read then differs by this program's own stores
/// alone, which never refuse its change. Asked inside the caller's write transaction.
bool KunEgne(CDaoDatabase& db, const std::vector<Omfang>& omfang);

/// The record's table, hidden from the program's table lists.
inline constexpr const char* kAendringslog = "MSysAendringer";

/// For CDaoDatabase: the entries of one connection's running transaction, gathered by the
/// engine's hook before each row changes and written just before the commit.
class CAendringslog
{
public:
    CAendringslog(sqlite3* db, std::string program);
    ~CAendringslog();
    CAendringslog(const CAendringslog&) = delete;
    CAendringslog& operator=(const CAendringslog&) = delete;

    /// Makes the record's table when the file has none.
    void Opret();
    /// Reads which columns of each table hold the keys (again after a change of the schema).
    void LaesNoegler();
    /// Reads a table's key columns when they are not known yet.
    void KendTabel(std::string_view tabel);
    /// Forgets a table's key columns (its definition changed).
    void GlemTabel(std::string_view tabel);
    /// Where a table's keys stand among its columns (0 the first); -1 for a key it lacks.
    struct NoegleKolonner
    {
        int se = -1;
        int cpr = -1;
    };
    NoegleKolonner Kolonner(std::string_view tabel);

    /// Where the running transaction (or statement) stands, for undoing what failed.
    std::size_t Maerke() const { return m_loebende.size(); }
    /// The rows after maerke were undone by the engine.
    void TilbageTil(std::size_t maerke);
    void Savepoint() { m_savepoints.push_back(Maerke()); }
    void SavepointSlippet();
    void SavepointRulletTilbage();
    /// The whole transaction was rolled back.
    void RulletTilbage();
    bool HarLoebende() const { return !m_loebende.empty(); }

    /// Writes the running transaction's entries; called inside it, just before its commit.
    /// Throws the engine's failure through CDaoDatabase::Throw.
    void Skriv(CDaoDatabase& db);
    /// For a program that found the file alone at its open: at its first write, removes the
    /// entries up to til that no running program can ask about any more. alt: the object's
    /// first open, no screen has read yet, every one of them goes. Otherwise (the file opened
    /// again under open screens: compaction, a new password) this program's own entries go,
    /// which never count for it, and of the others each key keeps its newest, which is all
    /// a question needs.
    void RydVedFoersteSkrivning(long long til, bool alt)
    {
        m_ryddeTil = til;
        m_ryddeAlt = alt;
    }

    const std::string& Program() const { return m_program; }

private:
    struct Noegler
    {
        int antal = 0;
        int se = -1;
        int cpr = -1;
    };
    struct Post
    {
        std::string tabel;
        std::string se;
        std::string cpr;
        bool operator==(const Post&) const = default;
    };
    /// An entry as the hook sees it, before it is kept.
    struct PostVisning
    {
        std::string_view tabel;
        std::string_view se;
        std::string_view cpr;
        PostVisning(std::string_view t, std::string_view s, std::string_view c)
            : tabel(t), se(s), cpr(c)
        {
        }
        PostVisning(const Post& p) : tabel(p.tabel), se(p.se), cpr(p.cpr) {}
        bool operator==(const PostVisning&) const = default;
    };
    /// Hashes and compares entries and their views alike, so that the hook looks an entry up
    /// without copying its texts.
    struct PostHash
    {
        using is_transparent = void;
        std::size_t operator()(PostVisning p) const;
    };
    struct PostLig
    {
        using is_transparent = void;
        bool operator()(PostVisning a, PostVisning b) const { return a == b; }
    };
    struct NavnHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view navn) const
        {
            return std::hash<std::string_view>()(navn);
        }
    };

    static void FoerSkrivning(void* log, sqlite3* db, int op, const char* dbNavn,
                              const char* tabel, long long id, long long nytId);
    void Tilfoej(PostVisning post);

    sqlite3* m_db;
    std::string m_program;
    std::unordered_map<std::string, Noegler, NavnHash, std::equal_to<>> m_noegler;
    /// The entries of the running transaction, in their order, and the same as a set.
    std::vector<Post> m_loebende;
    std::unordered_set<Post, PostHash, PostLig> m_kendte;
    /// The statement that writes an entry, prepared at the first write and kept.
    SqliteStatement m_indsaet;
    std::vector<std::size_t> m_savepoints;
    long long m_ryddeTil = -1;
    bool m_ryddeAlt = false;
};

} // namespace platform::db
