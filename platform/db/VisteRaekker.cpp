#include "platform/db/VisteRaekker.h"

#include "platform/db/CDaoDatabase.h"
#include "platform/db/SqliteErrors.h"
#include "platform/db/StepFailure.h"

#include <sqlite3.h>

namespace platform::db
{
namespace
{
std::string Felter(sqlite3_stmt* stmt)
{
    std::string felter;
    const int n = sqlite3_column_count(stmt);
    for (int i = 1; i < n; ++i)
    {
        const int type = sqlite3_column_type(stmt, i);
        felter += static_cast<char>('0' + type);
        if (type == SQLITE_NULL)
            continue;
        const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt, i));
        const int bytes = sqlite3_column_bytes(stmt, i);
        felter += std::to_string(bytes) + ":";
        if (data)
            felter.append(data, static_cast<std::size_t>(bytes));
    }
    return felter;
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
        if (nu.front().felter != vist.felter)
            syn = Syn::Aendret;
    }
    return syn;
}

} // namespace platform::db
