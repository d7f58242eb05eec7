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

// The fields of VistRaekke::felter one by one, each as FoejFelt wrote it: its kind, then a
// number's 8 bytes or a text's length, ':' and bytes.
std::vector<std::string_view> DelFelter(std::string_view felter)
{
    std::vector<std::string_view> dele;
    std::size_t i = 0;
    while (i < felter.size())
    {
        const std::size_t start = i;
        const int type = felter[i++] - '0';
        if (type == SQLITE_INTEGER || type == SQLITE_FLOAT)
            i += 8;
        else if (type == SQLITE_TEXT || type == SQLITE_BLOB)
        {
            const std::size_t kolon = felter.find(':', i);
            if (kolon == std::string_view::npos)
                break;
            i = kolon + 1 + std::stoul(std::string(felter.substr(i, kolon - i)));
        }
        dele.push_back(felter.substr(start, std::min(i, felter.size()) - start));
    }
    return dele;
}

/// A row read again that differs from the row shown is still the row shown when no other
/// running program wrote it since it was read: the difference is this program's own stores.
bool SomVist(CDaoDatabase& db, const VistRaekke& vist, const VistRaekke& nu)
{
    return nu.felter == vist.felter || !AndenSkrevRaekke(db, vist.stand, vist.tabel, vist.id);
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
        if (!SomVist(db, vist, nu.front()))
            syn = Syn::Aendret;
    }
    return syn;
}

Syn TjekFelter(CDaoDatabase& db, const VistRaekke& vist, const std::vector<std::string>& kolonner)
{
    VistRaekke nu{vist.tabel, vist.id, {}, vist.stand};
    bool skrevne = false;
    {
        sqlite3_stmt* stmt = db.Prepare("SELECT rowid, * FROM " + QuoteName(vist.tabel)
                                        + " WHERE rowid = ?");
        CStatementReset nulstil(stmt);
        db.Bind(stmt, {vist.id});
        const int rc = Step(stmt);
        if (rc == SQLITE_DONE)
            return Syn::Borte;
        if (rc != SQLITE_ROW)
            db.Throw(rc, true);
        nu.felter = Felter(stmt);
        const std::vector<std::string_view> foer = DelFelter(vist.felter);
        const std::vector<std::string_view> efter = DelFelter(nu.felter);
        for (int i = 1; i < sqlite3_column_count(stmt); ++i)
        {
            const std::string navn = sqlite3_column_name(stmt, i);
            const auto felt = static_cast<std::size_t>(i - 1);
            const bool skrives = std::any_of(kolonner.begin(), kolonner.end(),
                                             [&](const auto& k) { return text::EqualsNoCase(k, navn); });
            if (skrives
                && (felt >= foer.size() || felt >= efter.size() || foer[felt] != efter[felt]))
                skrevne = true;
        }
    }
    // What another workstation stored in the other columns is kept; a column written that
    // changed since the look is this program's own store unless another changed the row.
    return !skrevne || SomVist(db, vist, nu) ? Syn::Som : Syn::Aendret;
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
    // The differences are this program's own stores unless another wrote one of the rows.
    for (long long id : forskelle)
        if (AndenSkrevRaekke(db, stand, tabel, id))
            return Syn::Aendret;
    return Syn::Som;
}

} // namespace platform::db
