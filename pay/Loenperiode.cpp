#include "pay/Loenperiode.h"

#include "data/CLoenDatabase.h"
#include "data/CMedarbejdereTabel.h"

#include "platform/db/CDaoDatabase.h"

namespace visteperioder
{

using platform::db::Syn;
using platform::db::VistRaekke;

namespace
{
std::optional<VistRaekke> Foerste(std::vector<VistRaekke> raekker)
{
    if (raekker.empty())
        return std::nullopt;
    return std::move(raekker.front());
}
} // namespace

void LaesRaekker(CLoenDatabase& database, const std::string& seNr, const std::string& cprNr,
                 std::optional<VistRaekke>& aktuel, std::optional<VistRaekke>& forrige)
{
    platform::db::CDaoDatabase& db = database.GetDatabase();
    const std::string tabel = CMedarbejdereTabel::kTableName;
    aktuel = Foerste(platform::db::LaesViste(db, tabel, "se_nr = ? and cpr_nr = ? and nyeste = -1",
                                             {seNr, cprNr}));
    forrige = Foerste(platform::db::LaesViste(
        db, tabel,
        "rowid = (select rowid from " + tabel
            + " where se_nr = ? and cpr_nr = ? and nyeste = 0 order by slutdato desc limit 1)",
        {seNr, cprNr}));
}

Syn Tjek(CLoenDatabase& database, const std::string& seNr, const std::string& cprNr,
         const VistePerioder& vist)
{
    if (!vist.aktuelRaekke)
        return Syn::Aendret;
    std::vector<VistRaekke> viste{*vist.aktuelRaekke};
    if (vist.forrigeRaekke)
        viste.push_back(*vist.forrigeRaekke);
    const Syn syn = platform::db::Tjek(database.GetDatabase(), viste);
    if (syn != Syn::Som)
        return syn;
    // A row started or closed since stands where a row shown stood.
    std::optional<VistRaekke> aktuel;
    std::optional<VistRaekke> forrige;
    LaesRaekker(database, seNr, cprNr, aktuel, forrige);
    return aktuel == vist.aktuelRaekke && forrige == vist.forrigeRaekke ? Syn::Som
                                                                        : Syn::Aendret;
}

void Opdater(VistePerioder& vist, const std::optional<VistRaekke>& aktuel)
{
    if (vist.aktuelRaekke && aktuel && aktuel->tabel == vist.aktuelRaekke->tabel
        && aktuel->id == vist.aktuelRaekke->id)
        vist.aktuelRaekke = aktuel;
}

} // namespace visteperioder
