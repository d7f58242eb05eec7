/*
 * Takes a snapshot of the rows a condition selects, and later compares it with the database before
 * a deletion, dropping the rows that have disappeared so that they do not count as changes.
 */
#include "data/VistUdvalg.h"

#include "data/CLoenDatabase.h"

VistUdvalg LaesVistUdvalg(CLoenDatabase* database, const std::string& tabel,
                          const std::string& betingelse, const platform::db::Params& params)
{
    platform::db::CDaoDatabase& db = database->GetDatabase();
    // Read before the rows: a change stored between the two reads then lies after the stand
    // instead of passing as already seen.
    const platform::db::Stand stand = platform::db::LaesStand(db);
    return {tabel, betingelse, params, platform::db::LaesViste(db, tabel, betingelse, params),
            stand};
}

platform::db::Syn TjekTilSletning(CLoenDatabase* database, const VistUdvalg& udvalg)
{
    platform::db::CDaoDatabase& db = database->GetDatabase();
    // The rows shown that are still there must be as shown; those gone are left out.
    std::vector<platform::db::VistRaekke> tilbage;
    for (const platform::db::VistRaekke& vist : udvalg.viste)
        if (!platform::db::LaesViste(db, vist.tabel, "rowid = ?", {vist.id}).empty())
            tilbage.push_back(vist);
    return platform::db::TjekAlle(db, udvalg.tabel, udvalg.betingelse, udvalg.params, tilbage,
                                  udvalg.stand);
}

platform::db::Syn TjekTilSletning(CLoenDatabase* database,
                                  const std::vector<VistUdvalg>& udvalg)
{
    // Stops at the first selection that differs; an empty list gives Som.
    for (const VistUdvalg& u : udvalg)
        if (const platform::db::Syn syn = TjekTilSletning(database, u);
            syn != platform::db::Syn::Som)
            return syn;
    return platform::db::Syn::Som;
}
