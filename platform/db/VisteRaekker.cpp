#include "platform/db/VisteRaekker.h"

#include "platform/db/CDaoDatabase.h"
#include "platform/db/EgneSkrivninger.h"
#include "platform/db/SqliteErrors.h"
#include "platform/db/StepFailure.h"
#include "platform/Text.h"

#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <string_view>

namespace platform::db
{
namespace
{
std::string Felter(sqlite3_stmt* stmt)
{
    std::string felter;
    const int n = sqlite3_column_count(stmt);
    for (int i = 1; i < n; ++i)
        FoejFelt(felter, sqlite3_column_value(stmt, i));
    return felter;
}

// The rows this connection itself wrote since they were shown are the rows shown.
bool SomVist(CDaoDatabase& db, const VistRaekke& vist, const VistRaekke& nu)
{
    if (nu.felter == vist.felter)
        return true;
    const CEgneSkrivninger::Aftryk efter = EgneSkrivninger(db).Efter(
        vist.tabel, vist.id, CEgneSkrivninger::AftrykAf(vist.felter));
    return efter == CEgneSkrivninger::AftrykAf(nu.felter);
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

} // namespace

std::vector<VistRaekke> LaesViste(CDaoDatabase& db, const std::string& tabel,
                                  const std::string& betingelse, const Params& params)
{
    sqlite3_stmt* stmt = db.Prepare("SELECT rowid, * FROM " + QuoteName(tabel)
                                    + (betingelse.empty() ? "" : " WHERE " + betingelse)
                                    + " ORDER BY rowid");
    CStatementReset nulstil(stmt);
    db.Bind(stmt, params);
    EgneSkrivninger(db).Foelg(tabel);
    std::vector<VistRaekke> raekker;
    int rc;
    while ((rc = Step(stmt)) == SQLITE_ROW)
        raekker.push_back({tabel, sqlite3_column_int64(stmt, 0), Felter(stmt)});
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
    sqlite3_stmt* stmt = db.Prepare("SELECT rowid, * FROM " + QuoteName(vist.tabel)
                                    + " WHERE rowid = ?");
    CStatementReset nulstil(stmt);
    db.Bind(stmt, {vist.id});
    EgneSkrivninger(db).Foelg(vist.tabel);
    const int rc = Step(stmt);
    if (rc == SQLITE_DONE)
        return Syn::Borte;
    if (rc != SQLITE_ROW)
        db.Throw(rc, true);
    const VistRaekke nu{vist.tabel, vist.id, Felter(stmt)};
    if (SomVist(db, vist, nu))
        return Syn::Som;
    const std::vector<std::string_view> foer = DelFelter(vist.felter);
    const std::vector<std::string_view> efter = DelFelter(nu.felter);
    for (int i = 1; i < sqlite3_column_count(stmt); ++i)
    {
        const std::string navn = sqlite3_column_name(stmt, i);
        const auto felt = static_cast<std::size_t>(i - 1);
        const bool skrives = std::any_of(kolonner.begin(), kolonner.end(), [&](const auto& k) {
            return text::EqualsNoCase(k, navn);
        });
        if (skrives && (felt >= foer.size() || felt >= efter.size() || foer[felt] != efter[felt]))
            return Syn::Aendret;
    }
    return Syn::Som;
}

Syn TjekAlle(CDaoDatabase& db, const std::string& tabel, const std::string& betingelse,
             const Params& params, const std::vector<VistRaekke>& viste)
{
    CEgneSkrivninger& egne = EgneSkrivninger(db);
    std::map<long long, const VistRaekke*> ikkeFundet;
    for (const VistRaekke& vist : viste)
        ikkeFundet[vist.id] = &vist;
    for (const VistRaekke& nu : LaesViste(db, tabel, betingelse, params))
    {
        const auto vist = ikkeFundet.find(nu.id);
        if (vist == ikkeFundet.end())
        {
            // A row not shown is one this connection made.
            if (egne.Efter(tabel, nu.id, std::nullopt) != CEgneSkrivninger::AftrykAf(nu.felter))
                return Syn::Aendret;
            continue;
        }
        if (!SomVist(db, *vist->second, nu))
            return Syn::Aendret;
        ikkeFundet.erase(vist);
    }
    // A row shown and no longer selected: deleted, or moved out, by this connection.
    for (const auto& [id, vist] : ikkeFundet)
    {
        const std::vector<VistRaekke> nu = LaesViste(db, tabel, "rowid = ?", {id});
        const CEgneSkrivninger::Aftryk efter =
            egne.Efter(tabel, id, CEgneSkrivninger::AftrykAf(vist->felter));
        if (nu.empty() ? efter.has_value()
                       : !efter || *efter != CEgneSkrivninger::AftrykAf(nu.front().felter))
            return Syn::Aendret;
    }
    return Syn::Som;
}

} // namespace platform::db
