#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_value;

namespace platform::db
{

class CDaoDatabase;

/// One field of a row as VistRaekke keeps it: its kind and its own bytes (a number's 8
/// bytes, a text's or a blob's length and bytes). A number is kept by its value, so that
/// 7 and 7.0 read alike whatever the engine handed over.
void FoejFelt(std::string& felter, sqlite3_value* felt);

/// What this connection's own committed writes did to the rows of the tables shown as
/// VistRaekke: for each row written, the fields it had before and after each committed
/// transaction of this connection, each as a hash. A row a screen showed that differs now
/// only by these own writes is still the row the user saw; another connection (another
/// workstation) never adds to them. Fed by the engine's hooks (Installer).
class CEgneSkrivninger
{
public:
    /// A row's fields as a hash; none when there is no row.
    using Aftryk = std::optional<std::uint64_t>;

    static std::uint64_t AftrykAf(std::string_view felter);

    /// Starts following the writes of a table (from its first rows shown on).
    void Foelg(const std::string& tabel);
    /// Where the running transaction stands, for a failed statement to go back to.
    std::size_t Maerke() const { return m_loebende.size(); }
    /// The writes after maerke were undone (the engine undid a failed statement).
    void TilbageTil(std::size_t maerke);
    /// A nested transaction (a savepoint) begins, ends kept, or is rolled back.
    void Savepoint() { m_savepoints.push_back(Maerke()); }
    void SavepointSlippet();
    void SavepointRulletTilbage();
    /// Forgets everything (the file closed).
    void Glem();
    /// The fields the row has after this connection's own committed writes, starting from
    /// fra (none: no row); fra itself when none of them started there.
    Aftryk Efter(const std::string& tabel, long long id, Aftryk fra) const;

    /// For CDaoDatabase: the own writes of a connection, from its open (the engine's hooks
    /// connected) to its close.
    static void Aabn(sqlite3* db);
    static void Luk(sqlite3* db);
    /// The own writes of an open connection; nullptr when it is not open.
    static CEgneSkrivninger* Af(sqlite3* db);
    /// Takes the own writes out of an open connection, before its close; nullptr when it
    /// is not open.
    static std::unique_ptr<CEgneSkrivninger> Tag(sqlite3* db);
    /// Gives an open connection the own writes to go on from, in place of its own.
    static void Giv(sqlite3* db, std::unique_ptr<CEgneSkrivninger> egne);

private:
    struct Skrivning
    {
        std::string tabel;
        long long id = 0;
        Aftryk foer;
        Aftryk efter;
    };
    struct Overgang
    {
        Aftryk foer;
        Aftryk efter;
    };
    using Noegle = std::pair<std::string, long long>;

    static void FoerSkrivning(void* egne, sqlite3* db, int op, const char* dbNavn,
                              const char* tabel, long long id, long long nytId);
    static int Begaaet(void* egne);
    static void RulletTilbage(void* egne);

    /// The tables followed.
    std::set<std::string, std::less<>> m_fulgte;
    /// The writes of the running transaction, in their order.
    std::vector<Skrivning> m_loebende;
    /// Where each running savepoint began in m_loebende, innermost last.
    std::vector<std::size_t> m_savepoints;
    /// The committed transitions of each row written, oldest first.
    std::map<Noegle, std::deque<Overgang>> m_begaaede;
};

/// The own writes of the connection of db. Throws CDaoException when it is not open.
CEgneSkrivninger& EgneSkrivninger(CDaoDatabase& db);

/// The own writes of db's connection, taken before db closes it to open a file of the same
/// rows under the same ids (the compacted copy); given to the new connection, they keep
/// this workstation's earlier stores its own. Nothing is taken when db is not open.
std::unique_ptr<CEgneSkrivninger> TagEgneSkrivninger(CDaoDatabase& db);
/// Gives db's connection, opened again, what TagEgneSkrivninger took (nothing for nullptr).
void GivEgneSkrivninger(CDaoDatabase& db, std::unique_ptr<CEgneSkrivninger> egne);

} // namespace platform::db
