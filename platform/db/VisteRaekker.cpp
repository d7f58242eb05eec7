#include "platform/db/VisteRaekker.h"

#include "platform/db/CDaoDatabase.h"
#include "platform/db/Aendringslog.h"
#include "platform/db/SqliteErrors.h"
#include "platform/db/StepFailure.h"
#include "platform/Text.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string_view>

namespace platform::db
{
namespace
{
template <class T>
void FoejBytes(std::string& felter, T vaerdi)
{
    char bytes[sizeof vaerdi];
    std::memcpy(bytes, &vaerdi, sizeof vaerdi);
    felter.append(bytes, sizeof bytes);
}

/// One field as VistRaekke keeps it: its kind and its own bytes (a number's 8 bytes, a
/// text's or a blob's length, ':' and bytes). A number is kept by its value, so that 7 and
/// 7.0 read alike whatever the engine handed over.
void FoejFelt(std::string& felter, sqlite3_value* felt)
{
    const int type = sqlite3_value_type(felt);
    if (type == SQLITE_FLOAT)
    {
        // The engine stores a whole REAL as an integer and hands it over either way.
        const double d = sqlite3_value_double(felt);
        if (std::trunc(d) == d && d >= -9.2e18 && d <= 9.2e18)
        {
            felter += static_cast<char>('0' + SQLITE_INTEGER);
            FoejBytes(felter, static_cast<sqlite3_int64>(d));
            return;
        }
        felter += static_cast<char>('0' + SQLITE_FLOAT);
        FoejBytes(felter, d);
        return;
    }
    felter += static_cast<char>('0' + type);
    if (type == SQLITE_NULL)
        return;
    if (type == SQLITE_INTEGER)
    {
        FoejBytes(felter, sqlite3_value_int64(felt));
        return;
    }
    const auto* data = static_cast<const char*>(sqlite3_value_blob(felt));
    const int bytes = sqlite3_value_bytes(felt);
    felter += std::to_string(bytes) + ":";
    if (data)
        felter.append(data, static_cast<std::size_t>(bytes));
}

std::string Felter(sqlite3_stmt* stmt)
{
    std::string felter;
    const int n = sqlite3_column_count(stmt);
    for (int i = 1; i < n; ++i)
        FoejFelt(felter, sqlite3_column_value(stmt, i));
    return felter;
}

/// Whether the row shown is still there, by its id.
bool RaekkeFindes(CDaoDatabase& db, const VistRaekke& vist)
{
    sqlite3_stmt* stmt =
        db.Prepare("SELECT 1 FROM " + QuoteName(vist.tabel) + " WHERE rowid = ?");
    CStatementReset nulstil(stmt);
    db.Bind(stmt, {vist.id});
    const int rc = Step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        db.Throw(rc, true);
    return rc == SQLITE_ROW;
}

/// Whether another running program changed the row since the look it was shown under: any
/// column, or one of kolonner when given. This program's own stores never count.
bool AndenAendrede(CDaoDatabase& db, const VistRaekke& vist,
                   const std::vector<std::string>& kolonner = {})
{
    const std::vector<std::string> andre = AndreFelter(db, vist.stand, vist.tabel, vist.id);
    if (kolonner.empty())
        return !andre.empty();
    return std::any_of(andre.begin(), andre.end(), [&](const std::string& felt) {
        return std::any_of(kolonner.begin(), kolonner.end(),
                           [&](const std::string& k) { return text::EqualsNoCase(k, felt); });
    });
}

} // namespace

Stand StandAf(const std::vector<VistRaekke>& viste)
{
    Stand aeldst;
    for (const VistRaekke& v : viste)
        if (aeldst.pos < 0 || v.stand.pos < aeldst.pos)
            aeldst = v.stand;
    return aeldst;
}

std::vector<VistRaekke> LaesViste(CDaoDatabase& db, const std::string& tabel,
                                  const std::string& betingelse, const Params& params)
{
    // Where the record of changes stood, read before the rows: a change between the two
    // counts as made after the look.
    const Stand stand = LaesStand(db);
    sqlite3_stmt* stmt = db.Prepare("SELECT rowid, * FROM " + QuoteName(tabel)
                                    + (betingelse.empty() ? "" : " WHERE " + betingelse)
                                    + " ORDER BY rowid");
    CStatementReset nulstil(stmt);
    db.Bind(stmt, params);
    std::vector<VistRaekke> raekker;
    int rc;
    while ((rc = Step(stmt)) == SQLITE_ROW)
        raekker.push_back({tabel, sqlite3_column_int64(stmt, 0), Felter(stmt), stand});
    if (rc != SQLITE_DONE)
        db.Throw(rc, true);
    return raekker;
}

Syn Tjek(CDaoDatabase& db, const std::vector<VistRaekke>& viste)
{
    Syn syn = Syn::Som;
    for (const VistRaekke& vist : viste)
    {
        const std::vector<VistRaekke> nu = LaesViste(db, vist.tabel, "rowid = ?", {vist.id});
        if (nu.empty())
            return Syn::Borte;
        // A row that holds every field as shown is the row shown, whoever wrote it since.
        if (nu.front().felter != vist.felter && AndenAendrede(db, vist))
            syn = Syn::Aendret;
    }
    return syn;
}

Syn TjekFelter(CDaoDatabase& db, const VistRaekke& vist, const std::vector<std::string>& kolonner)
{
    if (!RaekkeFindes(db, vist))
        return Syn::Borte;
    // What another workstation stored in the other columns is kept, and this program's own
    // stores of the columns written never refuse.
    return AndenAendrede(db, vist, kolonner) ? Syn::Aendret : Syn::Som;
}

VistRaekke SomSkrevet(CDaoDatabase& db, const VistRaekke& vist)
{
    std::vector<VistRaekke> nu = LaesViste(db, vist.tabel, "rowid = ?", {vist.id});
    return nu.empty() ? vist : std::move(nu.front());
}

Syn TjekAlle(CDaoDatabase& db, const std::string& tabel, const std::string& betingelse,
             const Params& params, const std::vector<VistRaekke>& viste, Stand stand)
{
    std::map<long long, const VistRaekke*> ikkeFundet;
    for (const VistRaekke& vist : viste)
        ikkeFundet[vist.id] = &vist;
    std::vector<long long> forskelle;
    for (const VistRaekke& nu : LaesViste(db, tabel, betingelse, params))
    {
        const auto vist = ikkeFundet.find(nu.id);
        if (vist == ikkeFundet.end())
            forskelle.push_back(nu.id);   // a row added
        else
        {
            if (vist->second->felter != nu.felter)
                forskelle.push_back(nu.id);
            ikkeFundet.erase(vist);
        }
    }
    // A row shown and no longer selected: deleted, or moved out.
    for (const auto& [id, vist] : ikkeFundet)
        forskelle.push_back(id);
    // The differences are this program's own stores unless another changed one of the rows.
    for (long long id : forskelle)
        if (AndenAendrede(db, {tabel, id, {}, stand}))
            return Syn::Aendret;
    return Syn::Som;
}

} // namespace platform::db
