#include "pay/Loenperiode.h"

#include "data/CLoenDatabase.h"
#include "data/CMedarbejdereExtraTabel.h"
#include "data/CMedarbejdereTabel.h"
#include "employees/CTillaegFradragTabel.h"

#include "platform/db/CDaoDatabase.h"
#include "platform/db/CDaoRecordset.h"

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

const char* const kAktuel = "se_nr = ? and cpr_nr = ? and nyeste = -1";
const char* const kForrige = " where se_nr = ? and cpr_nr = ? and nyeste = 0 order by slutdato desc limit 1";

/// The row id of the employee's current and newest closed rows (0 for none).
std::pair<long long, long long> Ider(CLoenDatabase& database, const std::string& seNr,
                                     const std::string& cprNr)
{
    const std::string tabel = CMedarbejdereTabel::kTableName;
    const auto id = [&](const std::string& sql) {
        platform::db::CDaoRecordset rs(&database.GetDatabase());
        rs.OpenSqlForward(sql, {seNr, cprNr});
        const long long fundet = rs.IsEOF() ? 0 : rs.GetFieldValue(0).AsLong();
        rs.Close();
        return fundet;
    };
    // The first row of the order is the newest.
    return {id("select rowid from " + tabel + " where " + kAktuel),
            id("select rowid from " + tabel
               + " where se_nr = ? and cpr_nr = ? and nyeste = 0 order by slutdato desc")};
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

void LaesRaekker(CLoenDatabase& database, const std::string& seNr, const std::string& cprNr,
                 std::optional<VistRaekke>& aktuel, std::optional<VistRaekke>& forrige)
{
    platform::db::CDaoDatabase& db = database.GetDatabase();
    const std::string tabel = CMedarbejdereTabel::kTableName;
    aktuel = Foerste(platform::db::LaesViste(db, tabel, kAktuel, {seNr, cprNr}));
    forrige = Foerste(platform::db::LaesViste(
        db, tabel, "rowid = (select rowid from " + tabel + kForrige + ")", {seNr, cprNr}));
}

void LaesIder(CLoenDatabase& database, const std::string& seNr, const std::string& cprNr,
              std::optional<VistRaekke>& aktuel, std::optional<VistRaekke>& forrige)
{
    const auto [a, f] = Ider(database, seNr, cprNr);
    const std::string tabel = CMedarbejdereTabel::kTableName;
    aktuel = a != 0 ? std::optional<VistRaekke>(VistRaekke{tabel, a, {}}) : std::nullopt;
    forrige = f != 0 ? std::optional<VistRaekke>(VistRaekke{tabel, f, {}}) : std::nullopt;
}

Syn Tjek(CLoenDatabase& database, const std::string& seNr, const std::string& cprNr,
         const VistePerioder& vist)
{
    if (!vist.aktuelRaekke)
        return Syn::Aendret;
    platform::db::CDaoDatabase& db = database.GetDatabase();
    for (const std::optional<VistRaekke>* r : {&vist.aktuelRaekke, &vist.forrigeRaekke})
        if (*r && platform::db::LaesViste(db, (*r)->tabel, "rowid = ?", {(*r)->id}).empty())
            return Syn::Borte;
    if (platform::db::AndreHarAendret(db, vist.stand, {platform::db::Omfang::Ansat(seNr, cprNr)}))
        return Syn::Aendret;
    // A row started or closed since, or another row given the number, stands where a row
    // shown stood: another row id.
    const auto [aktuel, forrige] = Ider(database, seNr, cprNr);
    const auto samme = [](long long nu, const std::optional<VistRaekke>& set) {
        return set ? nu == set->id : nu == 0;
    };
    return samme(aktuel, vist.aktuelRaekke) && samme(forrige, vist.forrigeRaekke) ? Syn::Som
                                                                                  : Syn::Aendret;
}

void Opdater(VistePerioder& vist, const std::optional<VistRaekke>& aktuel)
{
    if (vist.aktuelRaekke && aktuel && aktuel->tabel == vist.aktuelRaekke->tabel
        && aktuel->id == vist.aktuelRaekke->id)
        vist.aktuelRaekke = aktuel;
}

} // namespace visteperioder
