#include "pay/Loenperiode.h"

#include "data/CLoenDatabase.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTillaegFradragTabel.h"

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

// The tables PeriodensRaekker names and the current extra row, whose values a removal drops.
std::vector<PeriodensTabel> Viste(const std::string& seNr, const std::string& cprNr,
                                  const Loenperiode& periode)
{
    std::vector<PeriodensTabel> tabeller =
        PeriodensRaekker(seNr, cprNr, LinjeSlut(periode), periode.slut, periode.start);
    tabeller.push_back({CMedarbejdereExtraTabel::kTableName,
                        "se_nr = ? and cpr_nr = ? and nyeste = -1", {seNr, cprNr}});
    return tabeller;
}
} // namespace

std::vector<PeriodensTabel> PeriodensRaekker(const std::string& seNr, const std::string& cprNr,
                                             const platform::CDateTime& linjeSlut,
                                             const platform::CDateTime& slut,
                                             const platform::CDateTime& start)
{
    return {{CTillaegFradragTabel::kTableName, "se_nr = ? and cpr_nr = ? and slutdato = ?",
             {seNr, cprNr, linjeSlut}},
            {"Tael", "se_nr = ? and cpr_nr = ? and slut = ?", {seNr, cprNr, slut}},
            {"Taeladm", "se_nr = ? and cpr_nr = ? and ophoer = ?", {seNr, cprNr, slut}},
            {"Statistik", "se_nr = ? and cpr_nr = ? and dato = ?", {seNr, cprNr, start}}};
}

platform::CDateTime LinjeSlut(const Loenperiode& periode)
{
    return periode.start.GetOleDate() == 0 ? CTillaegFradragTabel::OpenPeriodDate()
                                           : periode.slut;
}

std::vector<VistRaekke> LaesPeriodensRaekker(CLoenDatabase& database, const std::string& seNr,
                                             const std::string& cprNr,
                                             const Loenperiode& periode)
{
    platform::db::CDaoDatabase& db = database.GetDatabase();
    std::vector<VistRaekke> raekker;
    for (const PeriodensTabel& t : Viste(seNr, cprNr, periode))
    {
        if (!db.TableExists(t.tabel))
            continue;
        for (VistRaekke& r : platform::db::LaesViste(db, t.tabel, t.betingelse, t.params))
            raekker.push_back(std::move(r));
    }
    return raekker;
}

Syn TjekPeriodensRaekker(CLoenDatabase& database, const std::string& seNr,
                         const std::string& cprNr, const VistePerioder& vist)
{
    platform::db::CDaoDatabase& db = database.GetDatabase();
    for (const PeriodensTabel& t : Viste(seNr, cprNr, vist.aktuel))
    {
        std::vector<VistRaekke> viste;
        for (const VistRaekke& r : vist.periodensRaekker)
            if (r.tabel == t.tabel)
                viste.push_back(r);
        if (!db.TableExists(t.tabel))
        {
            if (!viste.empty())
                return Syn::Aendret;
            continue;
        }
        if (platform::db::TjekAlle(db, t.tabel, t.betingelse, t.params, viste) != Syn::Som)
            return Syn::Aendret;
    }
    return Syn::Som;
}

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
    // The fields were compared above.
    return TjekIder(database, seNr, cprNr, vist);
}

Syn TjekIder(CLoenDatabase& database, const std::string& seNr, const std::string& cprNr,
             const VistePerioder& vist)
{
    if (!vist.aktuelRaekke)
        return Syn::Aendret;
    // A row started or closed since, or another row given the number, stands where a row
    // shown stood: another row id.
    std::optional<VistRaekke> aktuel;
    std::optional<VistRaekke> forrige;
    LaesRaekker(database, seNr, cprNr, aktuel, forrige);
    const auto samme = [](const std::optional<VistRaekke>& nu,
                          const std::optional<VistRaekke>& set) {
        return nu.has_value() == set.has_value() && (!nu || nu->id == set->id);
    };
    return samme(aktuel, vist.aktuelRaekke) && samme(forrige, vist.forrigeRaekke)
               ? Syn::Som
               : Syn::Aendret;
}

void Opdater(VistePerioder& vist, const std::optional<VistRaekke>& aktuel)
{
    if (vist.aktuelRaekke && aktuel && aktuel->tabel == vist.aktuelRaekke->tabel
        && aktuel->id == vist.aktuelRaekke->id)
        vist.aktuelRaekke = aktuel;
}

} // namespace visteperioder
