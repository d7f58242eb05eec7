#include "data/VistAnsat.h"

#include "data/CLoenDatabase.h"
#include "data/CMedarbejdereTabel.h"
#include "data/Numre.h"
#include "data/TabelRows.h"

#include "platform/db/Aendring.h"

namespace
{

constexpr const char* kAktuel = "se_nr = ? and cpr_nr = ? and nyeste = -1";

bool Stoppet(platform::db::CDaoDatabase& db, const VistAnsat& vist)
{
    return !platform::db::LaesViste(db, vist.raekke.tabel, "rowid = ? and stoppet = -1",
                                    {vist.raekke.id})
                .empty();
}

} // namespace

platform::db::Syn TjekVistAnsat(CLoenDatabase* database, const std::string& seNr,
                                const VistAnsat& vist, SomVist som)
{
    // No row was shown under the number: nothing to act on.
    if (vist.raekke.tabel.empty())
        return platform::db::Syn::Borte;
    platform::db::CDaoDatabase& db = database->GetDatabase();
    const platform::db::Syn syn = platform::db::Tjek(db, {vist.raekke});
    if (syn == platform::db::Syn::Borte)
        return syn;
    if (som == SomVist::HeleRaekken)
    {
        // Moved to the terminated employees elsewhere: gone from the employees shown.
        if (syn == platform::db::Syn::Aendret && Stoppet(db, vist))
            return platform::db::Syn::Borte;
        return syn;
    }
    // The row's other fields may differ; it must still be the current row of the number.
    const auto under = platform::db::LaesViste(db, vist.raekke.tabel,
                                               std::string("rowid = ? and ") + kAktuel,
                                               {vist.raekke.id, seNr, vist.cprNr});
    return under.empty() ? platform::db::Syn::Aendret : platform::db::Syn::Som;
}

std::string VistAnsat::Navngivet() const
{
    return numre::FormatCprNr(cprNr) + "  " + navn;
}

std::optional<platform::db::VistRaekke> LaesVistAnsat(CLoenDatabase* database,
                                                      const std::string& seNr,
                                                      const std::string& cprNr)
{
    const auto raekker = platform::db::LaesViste(
        database->GetDatabase(), CMedarbejdereTabel::kTableName, kAktuel, {seNr, cprNr});
    if (raekker.empty())
        return std::nullopt;
    return raekker.front();
}

VistUdfald AendrVistAnsat(CLoenDatabase* database, const std::string& seNr,
                          const VistAnsat& vist, SomVist som,
                          const std::function<bool()>& aendring)
{
    const platform::db::CAendring aendringsnavn("AendrVistAnsat");
    platform::db::Syn syn = platform::db::Syn::Som;
    const bool gjort = tabelrows::InTransaction(database, CMedarbejdereTabel::kTableName, [&] {
        syn = TjekVistAnsat(database, seNr, vist, som);
        return syn == platform::db::Syn::Som && aendring();
    });
    if (gjort)
        return VistUdfald::Gjort;
    switch (syn)
    {
    case platform::db::Syn::Borte: return VistUdfald::Borte;
    case platform::db::Syn::Aendret: return VistUdfald::Aendret;
    case platform::db::Syn::Som: break;
    }
    return VistUdfald::Fejlet;
}
